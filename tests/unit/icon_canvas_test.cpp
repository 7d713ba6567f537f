#include <gtest/gtest.h>

#include <cstdint>

#include "items/icon_canvas.h"

namespace nimbril {
namespace {

IconPixels SolidIcon(int size, int content, std::uint32_t color, std::uint8_t mask_inside) {
  IconPixels icon;
  icon.width = icon.height = size;
  icon.color.assign(static_cast<std::size_t>(size) * size, 0);
  icon.mask_alpha.assign(static_cast<std::size_t>(size) * size, 0);
  for (int y = 0; y < content; ++y) {
    for (int x = 0; x < content; ++x) {
      icon.color[static_cast<std::size_t>(y) * size + x] = color;
      icon.mask_alpha[static_cast<std::size_t>(y) * size + x] = mask_inside;
    }
  }
  return icon;
}

TEST(IconCanvas, JumboWithLargeContentKeeps256) {
  IconPixels icon = SolidIcon(256, 200, 0x80FF0000u, 0);  // half-transparent red
  raster::Bitmap canvas = MakeIconCanvas(icon, /*jumbo=*/true);
  ASSERT_EQ(canvas.Width(), 256);
  ASSERT_EQ(canvas.Height(), 256);
  EXPECT_EQ(canvas.At(150, 150), raster::Premultiply(0x80FF0000u));
  EXPECT_EQ(canvas.At(220, 220), 0u);
}

TEST(IconCanvas, JumboSlotWithOnlyASmallIconIsCroppedTo48) {
  IconPixels icon = SolidIcon(256, 48, 0x800000FFu, 0);
  raster::Bitmap canvas = MakeIconCanvas(icon, true);
  ASSERT_EQ(canvas.Width(), 48);
  ASSERT_EQ(canvas.Height(), 48);
  EXPECT_EQ(canvas.At(47, 47), raster::Premultiply(0x800000FFu));
}

TEST(IconCanvas, WithoutPartialAlphaTheMaskGivesTransparency) {
  // An old-style icon: colour alpha all zero, the mask marks the visible part.
  IconPixels icon = SolidIcon(256, 100, 0x0000FF00u, 255);
  raster::Bitmap canvas = MakeIconCanvas(icon, true);
  ASSERT_EQ(canvas.Width(), 256);  // the mask shows content beyond 48 px
  EXPECT_EQ(canvas.At(10, 10), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(99, 99), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(100, 100), 0u);
}

TEST(IconCanvas, OpaqueColourWithATransparentMaskHoleUsesTheMask) {
  IconPixels icon = SolidIcon(48, 48, 0xFF112233u, 255);
  icon.mask_alpha[5 * 48 + 5] = 0;  // one hole
  raster::Bitmap canvas = MakeIconCanvas(icon, false);
  ASSERT_EQ(canvas.Width(), 48);
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_EQ(canvas.At(6, 5), 0xFF112233u);
}

TEST(IconCanvas, SummaryAndEmptyInput) {
  IconPixels icon = SolidIcon(64, 64, 0xFFFFFFFFu, 255);
  IconPixelSummary s = SummarizeIconAlpha(icon);
  EXPECT_FALSE(s.partial_alpha);
  EXPECT_TRUE(s.large_content);  // (49..63, 49..63) are visible

  IconPixels empty;
  EXPECT_TRUE(MakeIconCanvas(empty, true).Empty());
  IconPixels short_data;
  short_data.width = short_data.height = 16;
  short_data.color.resize(10);
  EXPECT_TRUE(MakeIconCanvas(short_data, true).Empty());
}

}  // namespace
}  // namespace nimbril
