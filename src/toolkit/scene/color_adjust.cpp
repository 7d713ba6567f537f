/*
 * Brightens or darkens a premultiplied picture into a new bitmap of the same size, pixel by pixel,
 * leaving alpha as it was.
 */
#include "toolkit/scene/color_adjust.h"

#include <algorithm>

namespace nimbril::scene {

raster::Bitmap AdjustBrightness(const raster::ConstBitmapView& src, int percent) {
  percent = std::clamp(percent, -100, 100);
  raster::Bitmap out(src.width, src.height);
  for (int y = 0; y < src.height; ++y) {
    const raster::Pixel* in = src.Row(y);
    raster::Pixel* row = out.Row(y);
    for (int x = 0; x < src.width; ++x) {
      const raster::Pixel p = in[x];
      const int a = static_cast<int>(p >> 24);
      // In premultiplied terms a straight shift of 2.55 * percent is alpha * percent / 100.
      const int shift = a * percent / 100;
      auto ch = [&](int s) {
        // With alpha 128 and percent 50 the shift is 64, so a channel of 100 would reach 164 and
        // is held at 128. Fully transparent pixels stay zero.
        const int v = std::clamp(static_cast<int>((p >> s) & 0xFF) + shift, 0, a);
        return static_cast<raster::Pixel>(v) << s;
      };
      row[x] = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
    }
  }
  return out;
}

}  // namespace nimbril::scene
