// Images and coverage masks under a transform: straight blends for whole-pixel
// translations, a column table for axis-aligned scales, fixed-point stepping for
// rotations; pixels whose samples straddle the source's border go the careful way.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "toolkit/raster/kernels.h"
#include "toolkit/raster/painter.h"
#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/sampling.h"

namespace nimbril::raster {
namespace {

using detail::RowMapping;

// Target pixels that can receive anything from a w x h source under the transform:
// sample points within half a pixel outside the source still pick up its border.
IntRect Footprint(const Affine& to_target, int w, int h, const IntRect& clip) {
  const RectF reach{-0.5, -0.5, w + 1.0, h + 1.0};
  return Intersect(EnclosingRect(to_target.MapRect(reach)), clip);
}

// The i in [0, n) whose samples and their right and lower neighbours are all inside.
void InteriorRange(const RowMapping& m, int w, int h, int n, int& lo, int& hi) {
  lo = 0;
  hi = n;
  detail::RestrictRange(m.u, m.du, static_cast<std::int64_t>(w - 1) << 16, lo, hi);
  detail::RestrictRange(m.v, m.dv, static_cast<std::int64_t>(h - 1) << 16, lo, hi);
}

void BlendEdgePixels(Pixel* row, const ConstBitmapView& src, const RowMapping& m, int from,
                     int to, std::uint32_t alpha) {
  for (int i = from; i < to; ++i) {
    const Pixel s = detail::ScalePixel(
        detail::SampleOrTransparent(src, m.u + i * m.du, m.v + i * m.dv), alpha);
    if (s != 0) row[i] = detail::Over(s, row[i]);
  }
}

// The first and last non-transparent column of each source row (first > last for
// an empty row). Shadows and captions are mostly transparent around the edges.
struct RowExtent {
  int first, last;
};

void FindRowExtents(const ConstBitmapView& src, std::vector<RowExtent>& out) {
  out.resize(static_cast<std::size_t>(src.height));
  for (int y = 0; y < src.height; ++y) {
    const Pixel* r = src.Row(y);
    int first = 0, last = src.width - 1;
    while (first <= last && r[first] == 0) ++first;
    while (last > first && r[last] == 0) --last;
    out[static_cast<std::size_t>(y)] = {first, last};
  }
}

// True when the sample at (u, v) reads only transparent pixels, so it adds nothing.
bool SampleIsClear(const std::vector<RowExtent>& extents, std::int64_t u, std::int64_t v) {
  const std::int64_t x = u >> 16, y = v >> 16;
  const auto h = static_cast<std::int64_t>(extents.size());
  for (std::int64_t r = y; r <= y + 1; ++r) {
    if (r < 0 || r >= h) continue;
    const RowExtent& e = extents[static_cast<std::size_t>(r)];
    if (e.first <= x + 1 && e.last >= x) return false;
  }
  return true;
}

// Narrows [from, to) to the pixels whose samples fall among the rows the target row
// crosses, between the first and last non-transparent column of those rows: a coarse
// cut that leaves the per-pixel test only a few steps at each end.
void NarrowToOpaqueColumns(const std::vector<RowExtent>& extents, const RowMapping& m, int& from,
                           int& to) {
  if (from >= to) return;
  constexpr std::int64_t kOne = 1 << 16;
  const auto h = static_cast<std::int64_t>(extents.size());
  detail::RestrictRange(m.v + kOne, m.dv, (h + 1) * kOne, from, to);  // rows -1 .. h - 1
  if (from >= to) return;
  const std::int64_t v0 = (m.v + from * m.dv) >> 16, v1 = (m.v + (to - 1) * m.dv) >> 16;
  const std::int64_t top = std::max<std::int64_t>(std::min(v0, v1), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(v0, v1) + 1, h - 1);
  int first = std::numeric_limits<int>::max(), last = -1;
  for (std::int64_t r = top; r <= bottom; ++r) {
    const RowExtent& e = extents[static_cast<std::size_t>(r)];
    if (e.first > e.last) continue;
    first = std::min(first, e.first);
    last = std::max(last, e.last);
  }
  if (first > last) {
    to = from;
    return;
  }
  // Sample columns x with x + 1 >= first and x <= last.
  detail::RestrictRange(m.u + (1 - std::int64_t{first}) * kOne, m.du,
                        (std::int64_t{last} - first + 2) * kOne, from, to);
}

// Narrows [from, to) to the target pixels whose two source columns are not both
// transparent in the vertically blended row: the soft rim of a shadow, the empty
// rows and margins of a caption. xs[i - lo] belongs to target pixel i.
void TrimTransparent(const std::uint16_t* blended, int cols, const detail::XSample* xs, int lo,
                     int& from, int& to) {
  auto clear = [&](int c) {
    std::uint64_t v;
    std::memcpy(&v, blended + 4 * c, sizeof v);
    return v == 0;
  };
  int first = 0, last = cols - 1;
  while (first <= last && clear(first)) ++first;
  while (last >= first && clear(last)) --last;
  if (first > last) {
    to = from;
    return;
  }
  auto empty = [&](int i) { return xs[i - lo].x + 1 < first || xs[i - lo].x > last; };
  // Columns are monotonic along the row (either way for a mirror), so the
  // transparent pixels sit at the two ends.
  while (from < to && empty(from)) ++from;
  while (to > from && empty(to - 1)) --to;
}

// An image scaled and moved but not turned: columns map the same way on every row,
// so one table serves the whole image, and each row blends its two source rows once
// per column it needs, then across. Samples half outside the picture blend with
// transparent rows and columns around it, so the rim needs no separate path.
void DrawAxisAligned(const BitmapView& target, const ConstBitmapView& src, const Affine& inverse,
                     const IntRect& area, std::uint32_t alpha, const detail::Kernels& k) {
  constexpr std::int64_t kOne = 1 << 16;
  const RowMapping first = detail::MapRow(inverse, area.left, area.top);
  // Pixels whose left sample column lies in [-1, w - 1] touch the picture.
  int lo = 0, hi = area.Width();
  detail::RestrictRange(first.u + kOne, first.du, (src.width + std::int64_t{1}) * kOne, lo, hi);
  if (lo >= hi) return;
  std::vector<detail::XSample> xs(hi - lo);
  int col_first = src.width, col_last = -1;
  for (int i = lo; i < hi; ++i) {
    const std::int64_t u = first.u + i * first.du;
    xs[i - lo] = {static_cast<std::int32_t>(u >> 16),
                  static_cast<std::int32_t>((u >> (16 - detail::kWeightBits)) &
                                            (detail::kWeightOne - 1))};
    col_first = std::min(col_first, xs[i - lo].x);
    col_last = std::max(col_last, xs[i - lo].x + 1);
  }
  for (detail::XSample& x : xs) x.x -= col_first;
  // Columns col_first..col_last, of which -1 and w stay transparent.
  const int cols = col_last - col_first + 1;
  std::vector<std::uint16_t> blended(4 * static_cast<std::size_t>(cols));
  const int real_first = std::max(col_first, 0), real_last = std::min(col_last, src.width - 1);
  std::uint16_t* real = blended.data() + 4 * static_cast<std::size_t>(real_first - col_first);
  std::vector<Pixel> transparent_row;
  // Unscaled at a fractional offset (a caption mid-slide): every pixel takes the
  // next column along with the same weight.
  const bool unit_scale = first.du == kOne;
  std::vector<Pixel> samples(unit_scale ? xs.size() : 0);
  auto source_row = [&](int sy) -> const Pixel* {
    if (sy >= 0 && sy < src.height) return src.Row(sy) + real_first;
    if (transparent_row.empty()) transparent_row.assign(src.width, 0);
    return transparent_row.data() + real_first;
  };
  for (int y = area.top; y < area.bottom; ++y) {
    const RowMapping m = detail::MapRow(inverse, area.left, y);
    if (m.v < -kOne || m.v >= src.height * kOne) continue;  // wholly above or below
    const int sy = static_cast<int>(m.v >> 16);
    const auto fy = static_cast<std::uint32_t>((m.v >> (16 - detail::kWeightBits)) &
                                               (detail::kWeightOne - 1));
    k.vertical_lerp(real, source_row(sy), source_row(sy + 1), real_last - real_first + 1, fy);
    int from = lo, to = hi;
    TrimTransparent(blended.data(), cols, xs.data(), lo, from, to);
    if (from >= to) continue;
    Pixel* out = target.Row(y) + area.left + from;
    const detail::XSample& x0 = xs[from - lo];
    if (unit_scale) {
      // Neighbouring columns with one weight: the vertical kernel does the sum,
      // then a straight blend.
      const std::uint16_t* c = blended.data() + 4 * static_cast<std::size_t>(x0.x);
      k.vertical_resolve(samples.data(), c, c + 4, to - from, static_cast<std::uint32_t>(x0.fx));
      k.blend_span(out, samples.data(), to - from, alpha);
    } else {
      k.horizontal_blend_span(out, to - from, blended.data(), &x0, alpha);
    }
  }
}

}  // namespace

void Painter::DrawImage(const ConstBitmapView& src, const Affine& to_target, float opacity) {
  const std::uint32_t alpha = detail::OpacityToAlpha(opacity);
  if (alpha == 0 || src.Empty()) return;
  const detail::Kernels& k = detail::ActiveKernels();

  if (to_target.IsIntegerTranslation()) {
    const int x = static_cast<int>(to_target.tx), y = static_cast<int>(to_target.ty);
    const IntRect r = Intersect(
        IntRect{x, y, static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + src.width, 1 << 30)),
                static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + src.height, 1 << 30))},
        Clip());
    for (int row = r.top; row < r.bottom; ++row) {
      k.blend_span(target_.Row(row) + r.left, src.Row(row - y) + (r.left - x), r.Width(), alpha);
    }
    return;
  }

  const std::optional<Affine> inverse = to_target.Inverse();
  if (!inverse) return;
  const IntRect area = Footprint(to_target, src.width, src.height, Clip());
  if (area.Empty()) return;
  const int n = area.Width();
  const bool fast = src.width < detail::kMaxFastSourceSide &&
                    src.height < detail::kMaxFastSourceSide && src.width > 1 && src.height > 1;

  if (to_target.IsAxisAligned() && fast) {
    DrawAxisAligned(target_, src, *inverse, area, alpha, k);
    return;
  }

  // Turned: each row skips the pixels at its ends that sample only transparent
  // source, which covers the corners of the footprint outside the turned picture as
  // well as the soft rim of a shadow. Finding the extents reads the transparent
  // margins once; a picture drawn much smaller than it is is not worth it.
  thread_local std::vector<RowExtent> extents;
  const bool trim = fast && static_cast<std::int64_t>(src.width) * src.height <=
                                4 * static_cast<std::int64_t>(n) * area.Height();
  if (trim) FindRowExtents(src, extents);
  for (int y = area.top; y < area.bottom; ++y) {
    const RowMapping m = detail::MapRow(*inverse, area.left, y);
    Pixel* row = target_.Row(y) + area.left;
    int from = 0, to = n;
    if (trim) {
      NarrowToOpaqueColumns(extents, m, from, to);
      while (from < to && SampleIsClear(extents, m.u + from * m.du, m.v + from * m.dv)) ++from;
      while (to > from && SampleIsClear(extents, m.u + (to - 1) * m.du, m.v + (to - 1) * m.dv)) --to;
      if (from >= to) continue;
    }
    int lo = 0, hi = 0;
    if (fast) {
      InteriorRange(m, src.width, src.height, n, lo, hi);
      lo = std::max(lo, from);
      hi = std::min(hi, to);
    }
    if (lo >= hi) {
      BlendEdgePixels(row, src, m, from, to, alpha);
      continue;
    }
    BlendEdgePixels(row, src, m, from, lo, alpha);
    // Inside the source every position fits 32 bits; a lone pixel needs no step.
    const bool single = hi - lo == 1;
    k.bilinear_affine_span(row + lo, hi - lo, src.pixels, src.stride,
                           static_cast<std::int32_t>(m.u + lo * m.du),
                           static_cast<std::int32_t>(m.v + lo * m.dv),
                           single ? 0 : static_cast<std::int32_t>(m.du),
                           single ? 0 : static_cast<std::int32_t>(m.dv), alpha);
    BlendEdgePixels(row, src, m, hi, to, alpha);
  }
}

void Painter::DrawMask(const MaskView& mask, const Affine& to_target, Argb color,
                       float opacity) {
  const std::uint32_t alpha = detail::OpacityToAlpha(opacity);
  const Pixel c = Premultiply(color);
  if (alpha == 0 || c == 0 || mask.Empty()) return;
  const detail::Kernels& k = detail::ActiveKernels();

  if (to_target.IsIntegerTranslation()) {
    const int x = static_cast<int>(to_target.tx), y = static_cast<int>(to_target.ty);
    const IntRect r = Intersect(
        IntRect{x, y, static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + mask.width, 1 << 30)),
                static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + mask.height, 1 << 30))},
        Clip());
    for (int row = r.top; row < r.bottom; ++row) {
      k.blend_mask_span(target_.Row(row) + r.left, mask.Row(row - y) + (r.left - x), r.Width(), c,
                        alpha);
    }
    return;
  }

  const std::optional<Affine> inverse = to_target.Inverse();
  if (!inverse) return;
  const IntRect area = Footprint(to_target, mask.width, mask.height, Clip());
  if (area.Empty()) return;
  const int n = area.Width();
  std::vector<std::uint8_t> coverage(n);
  const bool fast = mask.width < detail::kMaxFastSourceSide &&
                    mask.height < detail::kMaxFastSourceSide && mask.width > 1 && mask.height > 1;
  // Axis-aligned (text on a page at depth): one column table, no bounds checks inside.
  int lo = 0, hi = 0;
  std::vector<detail::XSample> xs;
  if (fast && to_target.IsAxisAligned()) {
    const RowMapping first = detail::MapRow(*inverse, area.left, area.top);
    hi = n;
    detail::RestrictRange(first.u, first.du, static_cast<std::int64_t>(mask.width - 1) << 16, lo, hi);
    xs.resize(std::max(hi - lo, 0));
    for (int i = lo; i < hi; ++i) {
      const std::int64_t u = first.u + i * first.du;
      xs[i - lo] = {static_cast<std::int32_t>(u >> 16),
                    static_cast<std::int32_t>((u >> (16 - detail::kWeightBits)) &
                                              (detail::kWeightOne - 1))};
    }
  }
  for (int y = area.top; y < area.bottom; ++y) {
    const RowMapping m = detail::MapRow(*inverse, area.left, y);
    const bool row_inside =
        lo < hi && m.v >= 0 && m.v < (static_cast<std::int64_t>(mask.height - 1) << 16);
    if (!row_inside) {
      for (int i = 0; i < n; ++i)
        coverage[i] = detail::SampleCoverageOrZero(mask, m.u + i * m.du, m.v + i * m.dv);
    } else {
      for (int i = 0; i < lo; ++i)
        coverage[i] = detail::SampleCoverageOrZero(mask, m.u + i * m.du, m.v + i * m.dv);
      const std::uint8_t* r0 = mask.Row(static_cast<int>(m.v >> 16));
      const std::uint8_t* r1 = r0 + mask.stride;
      const auto fy = static_cast<std::uint32_t>((m.v >> (16 - detail::kWeightBits)) &
                                                 (detail::kWeightOne - 1));
      for (int i = lo; i < hi; ++i) {
        const detail::XSample& x = xs[i - lo];
        coverage[i] = detail::BilinearCoverage(r0[x.x], r0[x.x + 1], r1[x.x], r1[x.x + 1],
                                               static_cast<std::uint32_t>(x.fx), fy);
      }
      for (int i = hi; i < n; ++i)
        coverage[i] = detail::SampleCoverageOrZero(mask, m.u + i * m.du, m.v + i * m.dv);
    }
    k.blend_mask_span(target_.Row(y) + area.left, coverage.data(), n, c, alpha);
  }
}

}  // namespace nimbril::raster
