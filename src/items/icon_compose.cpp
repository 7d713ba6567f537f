/*
 * Scales premultiplied pictures and places them on canvases for thumbnails and folder pictures.
 * Resample turns each axis into lists of weighted source positions, sums along rows and then
 * columns in floats, and rounds to pixels once at the end. MakeThumbnail copies that result to
 * where PlaceThumbnail puts it, while ComposeFolderPicture has DrawFitted blend each child into
 * its FolderCellRect.
 */
#include "items/icon_compose.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbril {
namespace {

// The grid is centred on the 128 px canvas: the last cell ends at 18 + 2 * 33 + 26 = 110, leaving
// 18 px as at the start.
constexpr int kCellOrigin = 18;
constexpr int kCellPitch = 33;
constexpr int kCellSize = 26;

struct Tap {
  int index;
  float weight;
};

// The cubic convolution kernel with a = -0.5: sharp, and exact on flat areas.
double CatmullRom(double x) {
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// For each destination coordinate, the source coordinates it reads and their weights.
std::vector<std::vector<Tap>> AxisTaps(int src_size, int dst_size) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(dst_size));
  // At a scale of exactly 1 the averaging branch yields one tap of weight 1, a plain copy. From 3
  // to 2 pixels the scale is 1.5, and output 0 takes source 0 at 1 / 1.5 = 0.67 and source 1 at
  // 0.5 / 1.5 = 0.33.
  const double scale = static_cast<double>(src_size) / dst_size;
  for (int d = 0; d < dst_size; ++d) {
    auto& list = taps[static_cast<std::size_t>(d)];
    if (scale >= 1.0) {  // each output pixel averages the source span it covers
      const double from = d * scale;
      const double to = from + scale;
      for (int s = static_cast<int>(from); s < src_size && s < to; ++s) {
        const double covered = std::min<double>(s + 1, to) - std::max<double>(s, from);
        if (covered > 0) list.push_back({s, static_cast<float>(covered / scale)});
      }
    } else {  // bicubic (Catmull-Rom) over the four nearest source centres
      const double centre = (d + 0.5) * scale - 0.5;
      // floor rather than a cast, since centre can be negative: growing 2 to 4 pixels gives -0.25
      // for d = 0, so left is -1 and t is 0.75.
      const int left = static_cast<int>(std::floor(centre));
      const double t = centre - left;
      for (int k = -1; k <= 2; ++k) {
        // Clamping repeats the edge pixel for positions outside the source, so the weights still
        // add up to 1 at the border.
        list.push_back({std::clamp(left + k, 0, src_size - 1),
                        static_cast<float>(CatmullRom(t - k))});
      }
    }
  }
  return taps;
}

// Unclamped channel sums: negative cubic weights may push them below 0 or above 255 until ToPixel
// cuts them.
struct Channels {
  float a = 0, r = 0, g = 0, b = 0;
  void Add(raster::Pixel p, float w) {
    a += static_cast<float>((p >> 24) & 0xFF) * w;
    r += static_cast<float>((p >> 16) & 0xFF) * w;
    g += static_cast<float>((p >> 8) & 0xFF) * w;
    b += static_cast<float>(p & 0xFF) * w;
  }
  void Add(const Channels& c, float w) {
    a += c.a * w;
    r += c.r * w;
    g += c.g * w;
    b += c.b * w;
  }
  raster::Pixel ToPixel() const {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const std::uint32_t alpha = q(a);
    // Premultiplied colour never exceeds its alpha.
    return alpha << 24 | std::min(q(r), alpha) << 16 | std::min(q(g), alpha) << 8 |
           std::min(q(b), alpha);
  }
};

// Premultiplied source-over, the same for all four bytes. With source alpha 128, a channel of 64
// over 200 gives 64 + (200 * 127 + 127) / 255 = 164.
raster::Pixel Over(raster::Pixel src, raster::Pixel dst) {
  const std::uint32_t inv = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (src >> shift) & 0xFF;
    const std::uint32_t d = (dst >> shift) & 0xFF;
    const std::uint32_t v = s + (d * inv + 127) / 255;
    out |= std::min<std::uint32_t>(v, 255) << shift;
  }
  return out;
}

}  // namespace

raster::IntRect PlaceThumbnail(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  int w = width;
  int h = height;
  // A 400 x 300 picture has r = 3.125 and becomes 128 x 96 at (0, 16). The minimum of 1 keeps thin
  // pictures drawable: the height of 1000 x 2 would round to 0.
  const double r = static_cast<double>(std::max(width, height)) / kThumbnailPx;
  if (r >= 1.0) {
    w = std::max(1, static_cast<int>(std::lround(width / r)));
    h = std::max(1, static_cast<int>(std::lround(height / r)));
  }
  const int x = (kThumbnailPx - w) / 2;
  const int y = (kThumbnailPx - h) / 2;
  return {x, y, x + w, y + h};
}

raster::IntRect FolderCellRect(int index) {
  const int left = kCellOrigin + kCellPitch * (index % 3);
  const int top = kCellOrigin + kCellPitch * (index / 3);
  return {left, top, left + kCellSize, top + kCellSize};
}

raster::Bitmap Resample(const raster::ConstBitmapView& src, int width, int height) {
  if (src.Empty() || width <= 0 || height <= 0) return {};
  raster::Bitmap out(width, height);
  if (out.Empty()) return out;
  const auto x_taps = AxisTaps(src.width, width);
  const auto y_taps = AxisTaps(src.height, height);
  // Horizontal pass into floats, then vertical into the result.
  std::vector<Channels> rows(static_cast<std::size_t>(src.height) * width);
  for (int y = 0; y < src.height; ++y) {
    const raster::Pixel* in = src.Row(y);
    for (int x = 0; x < width; ++x) {
      Channels c;
      for (const Tap& t : x_taps[static_cast<std::size_t>(x)]) c.Add(in[t.index], t.weight);
      rows[static_cast<std::size_t>(y) * width + x] = c;
    }
  }
  for (int y = 0; y < height; ++y) {
    raster::Pixel* dst = out.Row(y);
    for (int x = 0; x < width; ++x) {
      Channels c;
      for (const Tap& t : y_taps[static_cast<std::size_t>(y)]) {
        c.Add(rows[static_cast<std::size_t>(t.index) * width + x], t.weight);
      }
      dst[x] = c.ToPixel();
    }
  }
  return out;
}

void DrawFitted(const raster::BitmapView& target, const raster::IntRect& rect,
                const raster::ConstBitmapView& src) {
  if (src.Empty() || rect.Empty() || target.Empty()) return;
  // The smaller ratio makes both sides fit. It may exceed 1, so small pictures grow here, unlike
  // in PlaceThumbnail. A 48 x 24 source in a 26 x 26 cell becomes 26 x 13, 6 px below the cell's
  // top.
  const double scale = std::min(static_cast<double>(rect.Width()) / src.width,
                                static_cast<double>(rect.Height()) / src.height);
  const int w = std::max(1, static_cast<int>(std::lround(src.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(src.height * scale)));
  const raster::Bitmap scaled = Resample(src, w, h);
  const int left = rect.left + (rect.Width() - w) / 2;
  const int top = rect.top + (rect.Height() - h) / 2;
  for (int y = 0; y < h; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= target.height) continue;
    for (int x = 0; x < w; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= target.width) continue;
      target.Row(ty)[tx] = Over(scaled.At(x, y), target.Row(ty)[tx]);
    }
  }
}

raster::Bitmap MakeThumbnail(const raster::ConstBitmapView& picture) {
  raster::Bitmap canvas(kThumbnailPx, kThumbnailPx);
  const raster::IntRect place = PlaceThumbnail(picture.width, picture.height);
  if (place.Empty() || picture.Empty()) return canvas;
  const raster::Bitmap drawn = Resample(picture, place.Width(), place.Height());
  for (int y = 0; y < drawn.Height(); ++y) {
    // PlaceThumbnail keeps the rectangle inside the canvas, so whole rows can be copied without
    // clipping.
    std::copy_n(drawn.Row(y), drawn.Width(), canvas.Row(place.top + y) + place.left);
  }
  return canvas;
}

raster::Bitmap ComposeFolderPicture(const raster::ConstBitmapView& background,
                                    std::span<const raster::ConstBitmapView> children) {
  raster::Bitmap canvas = background.Empty()
                              ? raster::Bitmap(kFolderPicturePx, kFolderPicturePx)
                              : Resample(background, kFolderPicturePx, kFolderPicturePx);
  // A tenth child would land in row 3, which spans 117 to 143 and runs off the canvas.
  const std::size_t count = std::min<std::size_t>(children.size(), kFolderCells);
  for (std::size_t i = 0; i < count; ++i) {
    DrawFitted(canvas.View(), FolderCellRect(static_cast<int>(i)), children[i]);
  }
  return canvas;
}

}  // namespace nimbril
