#pragma once
// Turning the pixels of a system icon into the picture the cache stores: a 256 px
// canvas for jumbo icons (or 48 px), alpha from the colour bitmap when the icon has
// partial transparency and from its mask otherwise, a 48 px crop when a jumbo
// slot only holds a small icon in its top-left corner, and an icon of any other
// size scaled onto the canvas and centred.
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

// The cached picture of the icon (premultiplied). A 256 px jumbo icon keeps its
// size, or its top-left 48 px when nothing is drawn beyond them; other icons fill
// a 256 px canvas (jumbo, larger than 48 px) or a 48 px one, centred, shrunk by
// area average or grown bicubically. Empty when the icon has no pixels.
raster::Bitmap MakeIconCanvas(const IconPixels& icon, bool jumbo);

}  // namespace nimbril
