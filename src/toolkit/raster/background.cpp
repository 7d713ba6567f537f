/*
 * Builds the screen-sized background and keeps it between frames. On a cache miss the picture is
 * stretched either directly or by way of a small darkened and blurred thumbnail, and the result is
 * stored with the settings it was made from.
 */
#include "toolkit/raster/background.h"

#include <algorithm>
#include <cmath>

#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/stack_blur.h"

namespace nimbril::raster {

IntRect ThumbnailSize(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // A very wide picture still gets one row rather than no thumbnail at all.
  const long long h = std::max(1LL, static_cast<long long>(kBackgroundThumbnailWidth) * height / width);
  // A 1920 x 1080 picture gives 200 x 112, since 112.5 is truncated. The upper limit of 32768 is
  // the largest side a Bitmap accepts.
  return {0, 0, kBackgroundThumbnailWidth, static_cast<int>(std::min(h, 1LL << 15))};
}

void OverlayBlack(const BitmapView& bitmap, float opacity) {
  // An opacity of 0.1 becomes alpha 26. Premultiplied black has zero colour channels, so the alpha
  // byte alone makes the pixel.
  const std::uint32_t a = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
  if (a == 0 || bitmap.Empty()) return;
  const Pixel black = a << 24;
  for (int y = 0; y < bitmap.height; ++y) {
    Pixel* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.width; ++x) row[x] = detail::Over(black, row[x]);
  }
}

Bitmap MakeBlurredThumbnail(const ConstBitmapView& picture, int blur_radius) {
  const IntRect size = ThumbnailSize(picture.width, picture.height);
  Bitmap thumb = DownscaleAreaAverage(picture, size.Width(), size.Height());
  OverlayBlack(thumb.View(), 0.1f);
  StackBlur(thumb.View(), blur_radius);
  return thumb;
}

// The reference points at the cache's own bitmap, whose contents the next rebuild replaces. A
// changed radius forces a rebuild only while blur is on.
const Bitmap& BackgroundCache::Get(const SharedBitmap& picture, bool blur, int blur_radius,
                                   int width, int height) {
  const std::uint64_t id = picture.Id();
  if (valid_ && id == picture_id_ && blur == blur_ && (!blur || blur_radius == radius_) &&
      screen_.Width() == width && screen_.Height() == height) {
    return screen_;
  }
  // Every pixel is written below (transparent when there is no picture).
  Bitmap screen = Bitmap::ForOverwrite(width, height);
  if (!screen.Empty()) {
    if (blur) {
      const Bitmap thumb = MakeBlurredThumbnail(picture.View(), blur_radius);
      StretchBilinear(thumb.View(), screen.View());
    } else {
      StretchBilinear(picture.View(), screen.View());
    }
  }
  screen_ = std::move(screen);
  picture_id_ = id;
  blur_ = blur;
  radius_ = blur_radius;
  valid_ = true;
  return screen_;
}

}  // namespace nimbril::raster
