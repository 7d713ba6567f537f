/*
 * Draws into a bitmap through a stack of clip rectangles: clears, opaque copies and antialiased
 * path fills. Each operation first cuts its area down to the current clip, which lies inside the
 * target, and then writes rows directly. Path fills go from mapped contours through a coverage
 * rasterizer to one row of coverage at a time, which is blended by the active kernels for solid
 * paint or pixel by pixel for tiled paint.
 */
#include "toolkit/raster/painter.h"

#include <algorithm>
#include <cstring>

#include "toolkit/raster/coverage_rasterizer.h"
#include "toolkit/raster/kernels.h"
#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/sampling.h"

namespace nimbril::raster {

using detail::ActiveKernels;

Painter::Painter(const BitmapView& target) : Painter(target, target.Bounds()) {}

Painter::Painter(const BitmapView& target, const IntRect& band) : target_(target) {
  // The bottom clip bounds all later drawing. The band only narrows it; coordinates still count
  // from the target's own origin.
  clips_.push_back(target.Empty() ? IntRect{} : Intersect(band, target.Bounds()));
}

// Intersecting with the current clip means a nested clip can shrink the drawable area but not
// enlarge it.
void Painter::PushClip(const IntRect& rect) { clips_.push_back(Intersect(Clip(), rect)); }

void Painter::PopClip() {
  // The bottom entry stays, so surplus pops are ignored and a clip is always present.
  if (clips_.size() > 1) clips_.pop_back();
}

namespace {

// Where a w x h picture with its top-left corner at (x, y) lands; 64-bit sums so
// positions far outside cannot overflow on the way to the clip.
IntRect Placed(int x, int y, int w, int h) {
  const std::int64_t right = static_cast<std::int64_t>(x) + w;
  const std::int64_t bottom = static_cast<std::int64_t>(y) + h;
  // Capping at 2^30 makes the cast to int fit; a left edge beyond the cap ends up right of the
  // right edge.
  return {x, y, static_cast<int>(std::min<std::int64_t>(right, 1 << 30)),
          static_cast<int>(std::min<std::int64_t>(bottom, 1 << 30))};
}

}  // namespace

// Overwrites without blending or clipping, so callers pass a rectangle already inside the target.
void Painter::FillPixels(const IntRect& r, Pixel p) {
  if (r.Empty()) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(target_.Row(y) + r.left, r.Width(), p);
}

void Painter::Clear(Argb color) { FillPixels(Clip(), Premultiply(color)); }

void Painter::CopyImage(const ConstBitmapView& src, int x, int y) {
  if (src.Empty()) return;
  const IntRect r = Intersect(Placed(x, y, src.width, src.height), Clip());
  if (r.Empty()) return;
  for (int row = r.top; row < r.bottom; ++row) {
    // The offsets skip what the clip cut off: with x = -5 and a clip starting at 0, each row
    // starts at source column 5.
    std::memcpy(target_.Row(row) + r.left, src.Row(row - y) + (r.left - x),
                sizeof(Pixel) * r.Width());
  }
}

void Painter::ClearAndCopy(Argb color, const ConstBitmapView& src, int x, int y) {
  const IntRect c = Clip();
  const IntRect r = src.Empty() ? IntRect{} : Intersect(Placed(x, y, src.width, src.height), c);
  if (r.Empty()) {
    FillPixels(c, Premultiply(color));
    return;
  }
  // The frame around the copy: bands above and below, strips left and right.
  const Pixel p = Premultiply(color);
  // The top and bottom bands take the full clip width and the side strips only the rows between,
  // so no pixel is written twice. Strips of no size are dropped by FillPixels.
  FillPixels({c.left, c.top, c.right, r.top}, p);
  FillPixels({c.left, r.bottom, c.right, c.bottom}, p);
  FillPixels({c.left, r.top, r.left, r.bottom}, p);
  FillPixels({r.right, r.top, c.right, r.bottom}, p);
  CopyImage(src, x, y);
}

void Painter::FillPath(const Path& path, const Affine& to_target, const Paint& paint,
                       float opacity) {
  const std::uint32_t alpha = detail::OpacityToAlpha(opacity);
  if (alpha == 0 || path.Empty() || !to_target.IsFinite()) return;
  if (paint.kind == Paint::Kind::kTiled && paint.tile.Empty()) return;
  const Pixel color = Premultiply(paint.color);
  if (paint.kind == Paint::Kind::kSolid && color == 0) return;

  // Everything in target space first, so the bounds are exact.
  Path mapped;
  for (const Path::Contour& c : path.Contours()) {
    // Fewer than three points enclose no area.
    if (c.points.size() < 3) continue;
    mapped.MoveTo(to_target.Map(c.points.front()));
    for (std::size_t i = 1; i < c.points.size(); ++i) mapped.LineTo(to_target.Map(c.points[i]));
    mapped.Close();
  }
  const IntRect area = Intersect(EnclosingRect(mapped.Bounds()), Clip());
  if (area.Empty()) return;

  detail::CoverageRasterizer raster;
  raster.Reset(area);
  for (const Path::Contour& c : mapped.Contours()) {
    for (std::size_t i = 0; i < c.points.size(); ++i)
      raster.AddLine(c.points[i], c.points[(i + 1) % c.points.size()]);
  }

  std::vector<std::uint8_t> coverage(area.Width());
  std::optional<Affine> pattern_inverse;
  if (paint.kind == Paint::Kind::kTiled) {
    pattern_inverse = (to_target * paint.pattern_to_shape).Inverse();
    if (!pattern_inverse) return;
  }
  const detail::Kernels& k = ActiveKernels();
  for (int y = area.top; y < area.bottom; ++y) {
    raster.RowCoverage(y, coverage.data());
    Pixel* row = target_.Row(y) + area.left;
    if (paint.kind == Paint::Kind::kSolid) {
      k.blend_mask_span(row, coverage.data(), area.Width(), color, alpha);
      continue;
    }
    const detail::RowMapping m = detail::MapRow(*pattern_inverse, area.left, y);
    for (int i = 0; i < area.Width(); ++i) {
      const std::uint32_t cov = detail::ScaleCoverage(coverage[i], alpha);
      if (cov == 0) continue;
      const Pixel s = detail::SampleWrapped(paint.tile, m.u + i * m.du, m.v + i * m.dv);
      const Pixel covered = detail::CoverColor(s, cov);
      if (covered != 0) row[i] = detail::Over(covered, row[i]);
    }
  }
}

}  // namespace nimbril::raster
