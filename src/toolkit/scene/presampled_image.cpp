#include "toolkit/scene/presampled_image.h"

#include <cmath>

#include "toolkit/raster/painter.h"

namespace nimbril::scene {
namespace {

// Samples larger than this are not kept (a stretched full-screen picture).
constexpr long long kMaxKeptPixels = 512 * 512;
// Offsets beyond this are not worth the trouble (and keep the arithmetic exact).
constexpr double kMaxOffset = 1 << 24;

}  // namespace

void PresampledImage::Reset() {
  seen_ = false;
  samples_ = raster::Bitmap();
}

bool PresampledImage::Build(const raster::ConstBitmapView& src, const raster::Affine& local) {
  // Everything the picture can reach under the transform, from the origin.
  const raster::RectF reach{-0.5, -0.5, src.width + 1.0, src.height + 1.0};
  const raster::IntRect area = raster::EnclosingRect(local.MapRect(reach));
  if (area.Empty() || static_cast<long long>(area.Width()) * area.Height() > kMaxKeptPixels) return false;
  raster::Bitmap samples(area.Width(), area.Height());
  if (samples.Empty()) return false;
  raster::Painter painter(samples.View());
  // Over transparent black at full opacity: the samples themselves.
  painter.DrawImage(src, raster::Affine::Translate(-area.left, -area.top) * local, 1.0f);
  samples_ = std::move(samples);
  origin_ = area;
  return true;
}

void PresampledImage::Draw(raster::Canvas& canvas, const raster::ConstBitmapView& src,
                           std::uint64_t source_key, const raster::Affine& place, float opacity) {
  const bool plain = place.IsIntegerTranslation() || !place.IsAxisAligned() || !place.IsFinite() ||
                     std::fabs(place.tx) > kMaxOffset || std::fabs(place.ty) > kMaxOffset;
  if (plain || source_key == 0) {
    canvas.DrawImage(src, place, opacity);
    return;
  }
  const double ox = std::floor(place.tx), oy = std::floor(place.ty);
  const Key key{source_key, place.a, place.d, place.tx - ox, place.ty - oy};
  if (!(key == key_)) {
    key_ = key;
    seen_ = true;
    samples_ = raster::Bitmap();
    canvas.DrawImage(src, place, opacity);
    return;
  }
  raster::Affine local = place;
  local.tx = key.phase_x;
  local.ty = key.phase_y;
  if (samples_.Empty() && (!seen_ || !Build(src, local))) {
    seen_ = false;  // too large to keep: draw directly until the key changes
    canvas.DrawImage(src, place, opacity);
    return;
  }
  canvas.DrawImage(samples_.View(),
                   raster::Affine::Translate(ox + origin_.left, oy + origin_.top), opacity);
}

}  // namespace nimbril::scene
