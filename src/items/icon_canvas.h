#pragma once
// Turning the pixels of a system icon into the picture the cache stores: a 256 px
// canvas for jumbo icons (or 48 px), alpha from the colour bitmap when the icon has
// partial transparency and from its mask otherwise, and a 48 px crop when a jumbo
// slot only holds a small icon in its top-left corner.
#include <cstdint>
#include <vector>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

inline constexpr int kJumboIconPx = 256;
inline constexpr int kLargeIconPx = 48;

// An icon as the system hands it over, rows top-down.
struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> color;      // the colour bitmap read as straight 0xAARRGGBB
  std::vector<std::uint8_t> mask_alpha;  // 255 where the mask shows the icon, else 0
};

struct IconPixelSummary {
  bool partial_alpha = false;  // some alpha strictly between 0 and 255
  bool large_content = false;  // some visible pixel with x > 48 and y > 48
};
IconPixelSummary SummarizeIconAlpha(const IconPixels& icon);

// The cached picture of the icon (premultiplied). Empty when the icon has no pixels.
raster::Bitmap MakeIconCanvas(const IconPixels& icon, bool jumbo);

}  // namespace nimbril
