#pragma once
// The launcher's blurred wallpaper: shrink the picture to a thumbnail 200 pixels
// wide by area averaging, darken it with 10 % black, stack-blur it, and stretch it
// once to the screen. The stretched picture is kept until the wallpaper or the
// screen size changes, so a frame only copies it.
#include <cstdint>

#include "toolkit/raster/bitmap.h"

namespace nimbril::raster {

inline constexpr int kBackgroundThumbnailWidth = 200;

// Area-averaging downscale (each target pixel the mean of the source area it
// covers, fractional edges weighted). Empty when either size is not positive.
Bitmap DownscaleAreaAverage(const ConstBitmapView& src, int width, int height);

// The thumbnail size for a picture of width x height: 200 wide, truncate(200 h / w) high.
IntRect ThumbnailSize(int width, int height);

// Blends black over every pixel at the given opacity (0.1 for the background).
void OverlayBlack(const BitmapView& bitmap, float opacity);

// Bilinear stretch of src over the whole of dst, edges clamped (no transparent rim).
void StretchBilinear(const ConstBitmapView& src, const BitmapView& dst);

// The thumbnail step of the background: downscale, darken by 10 %, blur with radius.
Bitmap MakeBlurredThumbnail(const ConstBitmapView& picture, int blur_radius);

// Holds the screen-sized background made from a picture, rebuilt only when the
// picture (by SharedBitmap::Id), the blur settings or the screen size change.
class BackgroundCache {
 public:
  // blur false stretches the picture itself. Returns the screen-sized bitmap.
  const Bitmap& Get(const SharedBitmap& picture, bool blur, int blur_radius, int width,
                    int height);
  void Invalidate() { valid_ = false; }

 private:
  Bitmap screen_;
  std::uint64_t picture_id_ = 0;
  bool blur_ = false;
  int radius_ = 0;
  bool valid_ = false;
};

}  // namespace nimbril::raster
