#include "items/icon_canvas.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "items/icon_compose.h"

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

raster::Bitmap ToPremultiplied(const IconPixels& icon) {
  const bool use_mask = !SummarizeIconAlpha(icon).partial_alpha;
  raster::Bitmap image(icon.width, icon.height);
  for (int y = 0; y < image.Height(); ++y) {
    raster::Pixel* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) {
      const std::size_t i = PixelIndex(icon, x, y);
      const std::uint32_t alpha = FinalAlpha(icon, use_mask, i);
      row[x] = raster::Premultiply((icon.color[i] & 0x00FFFFFFu) | (alpha << 24));
    }
  }
  return image;
}

bool HasLargeContent(const raster::Bitmap& image) {
  for (int y = kSmallContentEdge + 1; y < image.Height(); ++y) {
    const raster::Pixel* row = image.Row(y);
    for (int x = kSmallContentEdge + 1; x < image.Width(); ++x) {
      if (raster::AlphaOf(row[x]) != 0) return true;
    }
  }
  return false;
}

raster::Bitmap TopLeftCorner(const raster::Bitmap& image, int size) {
  raster::Bitmap corner(size, size);
  const int w = std::min(size, image.Width());
  for (int y = 0; y < std::min(size, image.Height()); ++y) {
    std::copy_n(image.Row(y), w, corner.Row(y));
  }
  return corner;
}

// Scaled to fit a size x size canvas with its aspect kept, centred.
raster::Bitmap FitOnCanvas(const raster::Bitmap& image, int size) {
  if (image.Width() == size && image.Height() == size) return image.Clone();
  raster::Bitmap canvas(size, size);
  DrawFitted(canvas.View(), canvas.Bounds(), image.View());
  return canvas;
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
  raster::Bitmap image = ToPremultiplied(icon);
  if (jumbo && icon.width == kJumboIconPx && icon.height == kJumboIconPx) {
    // A full jumbo slot: kept whole when it is drawn beyond the small corner.
    return HasLargeContent(image) ? std::move(image) : TopLeftCorner(image, kLargeIconPx);
  }
  // Any other size fills the canvas, centred, as the shell scales icons into its
  // lists; a program's small picture stays a small canvas rather than a blurry big one.
  const bool large = jumbo && std::max(icon.width, icon.height) > kLargeIconPx;
  return FitOnCanvas(image, large ? kJumboIconPx : kLargeIconPx);
}

}  // namespace nimbril
