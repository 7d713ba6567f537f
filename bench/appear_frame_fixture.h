#pragma once
// The work of one appear-effect frame, shared by the benchmarks of our compositor and
// of pixman so both draw exactly the same: the cached background, then 35 items
// (shadow, icon scaled from a 256 px picture, caption coverage) on a page at depth
// 70 and opacity 0.5. Sizes follow the screen (a 4K screen at 200 % scale).
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/geometry.h"

namespace nimbril::bench {

inline constexpr int kItemCount = 35;
inline constexpr int kColumns = 7;
inline constexpr double kPageDepth = 70;
inline constexpr double kCameraDistance = 1000;
inline constexpr float kPageOpacity = 0.5f;

struct ItemPlacement {
  raster::Affine shadow, icon, caption;  // source to target
};

struct AppearFrameFixture {
  int width, height;
  raster::Bitmap background;  // screen sized, opaque
  raster::Bitmap shadow;      // 128 px, soft alpha
  raster::Bitmap icon;        // 256 px, opaque with rounded transparent corners
  raster::Mask caption;       // ~110 x 18 at 1080p
  std::vector<ItemPlacement> items;

  // rotation_step: degrees added per item (edit mode's jiggle); 0 for the appear frame.
  AppearFrameFixture(int w, int h, double rotation_step = 0) : width(w), height(h) {
    using raster::Affine;
    const double k = w / 1920.0;
    background = raster::Bitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        background.At(x, y) = 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | 0x40;
    shadow = raster::Bitmap(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
        const auto a = static_cast<std::uint32_t>(std::max(0.0, 1 - d) * 160);
        shadow.At(x, y) = a << 24;
      }
    icon = raster::Bitmap(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const bool corner = std::hypot(std::max(0, std::abs(x - 128) - 96), std::max(0, std::abs(y - 128) - 96)) > 32;
        icon.At(x, y) = corner ? 0u : 0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 0xFF);
      }
    const int cw = static_cast<int>(110 * k), ch = static_cast<int>(18 * k);
    caption = raster::Mask(cw, ch);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x)
        caption.Row(y)[x] = ((x / std::max(1, static_cast<int>(7 * k))) % 3 != 2 && y > ch / 5 && y < ch * 4 / 5)
                                ? static_cast<std::uint8_t>(160 + (x * 7 + y * 13) % 96)
                                : 0;
    const double depth = kCameraDistance / (kCameraDistance + kPageDepth);
    const Affine page = Affine::ScaleAbout(depth, depth, w / 2.0, h / 2.0);
    const double cell_w = 200 * k, cell_h = 170 * k;
    const double left = (w - kColumns * cell_w) / 2, top = (h - 5 * cell_h) / 2;
    for (int i = 0; i < kItemCount; ++i) {
      const double x = left + (i % kColumns) * cell_w, y = top + (i / kColumns) * cell_h;
      const Affine cell = page * Affine::RotateAbout(rotation_step * ((i % 5) - 2) * 0.7,
                                                      x + cell_w / 2, y + cell_h / 2);
      ItemPlacement p;
      p.shadow = cell * Affine::Translate(x + 40 * k, y + 10 * k) * Affine::Scale(120 * k / 128, 120 * k / 128);
      p.icon = cell * Affine::Translate(x + 70 * k, y + 35 * k) * Affine::Scale(60 * k / 256, 60 * k / 256);
      p.caption = cell * Affine::Translate(x + 45 * k, y + 135 * k);
      items.push_back(p);
    }
  }
};

}  // namespace nimbril::bench
