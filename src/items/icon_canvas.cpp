#include "items/icon_canvas.h"

#include <algorithm>
#include <cstddef>

namespace nimbril {
namespace {

constexpr int kSmallContentEdge = 48;

std::size_t PixelIndex(const IconPixels& icon, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
         static_cast<std::size_t>(x);
}

bool HasPixels(const IconPixels& icon) {
  const std::size_t count = static_cast<std::size_t>(std::max(icon.width, 0)) *
                            static_cast<std::size_t>(std::max(icon.height, 0));
  return count > 0 && icon.color.size() >= count;
}

// The alpha each pixel ends up with: its own when the icon uses partial alpha,
// otherwise the mask's (without a mask the colour's alpha still holds).
std::uint8_t FinalAlpha(const IconPixels& icon, bool use_mask, std::size_t i) {
  if (use_mask && icon.mask_alpha.size() > i) return icon.mask_alpha[i];
  if (use_mask && icon.mask_alpha.empty()) return 255;
  return static_cast<std::uint8_t>(icon.color[i] >> 24);
}

}  // namespace

IconPixelSummary SummarizeIconAlpha(const IconPixels& icon) {
  IconPixelSummary summary;
  if (!HasPixels(icon)) return summary;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const std::uint8_t a = static_cast<std::uint8_t>(icon.color[PixelIndex(icon, x, y)] >> 24);
      if (a != 0 && a != 255) summary.partial_alpha = true;
      if (a != 0 && x > kSmallContentEdge && y > kSmallContentEdge) summary.large_content = true;
    }
  }
  return summary;
}

raster::Bitmap MakeIconCanvas(const IconPixels& icon, bool jumbo) {
  if (!HasPixels(icon)) return {};
  const bool use_mask = !SummarizeIconAlpha(icon).partial_alpha;
  const int size = jumbo ? kJumboIconPx : kLargeIconPx;
  raster::Bitmap canvas(size, size);
  bool large_content = false;
  const int w = std::min(icon.width, size);
  const int h = std::min(icon.height, size);
  for (int y = 0; y < h; ++y) {
    raster::Pixel* row = canvas.Row(y);
    for (int x = 0; x < w; ++x) {
      const std::size_t i = PixelIndex(icon, x, y);
      const std::uint32_t alpha = FinalAlpha(icon, use_mask, i);
      const raster::Argb straight = (icon.color[i] & 0x00FFFFFFu) | (alpha << 24);
      row[x] = raster::Premultiply(straight);
      if (alpha != 0 && x > kSmallContentEdge && y > kSmallContentEdge) large_content = true;
    }
  }
  if (!jumbo || large_content) return canvas;
  raster::Bitmap corner(kLargeIconPx, kLargeIconPx);
  for (int y = 0; y < kLargeIconPx; ++y) {
    std::copy_n(canvas.Row(y), kLargeIconPx, corner.Row(y));
  }
  return corner;
}

}  // namespace nimbril
