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

// Four opaque quadrants: red, green / blue, white.
IconPixels QuadrantIcon(int size) {
  IconPixels icon;
  icon.width = icon.height = size;
  icon.mask_alpha.assign(static_cast<std::size_t>(size) * size, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2;
      const bool bottom = y >= size / 2;
      icon.color.push_back(bottom ? (right ? 0xFFFFFFFFu : 0xFF0000FFu)
                                  : (right ? 0xFF00FF00u : 0xFFFF0000u));
    }
  }
  return icon;
}

// An icon that is neither a full jumbo slot nor the canvas size is scaled to the
// canvas and centred on it, so it shows at full size in the middle of its cell.
TEST(IconCanvas, IconsOfOtherSizesAreScaledOntoTheWholeCanvas) {
  struct Case {
    int icon_px;
    bool jumbo;
    int canvas_px;
  };
  const Case cases[] = {
      {64, true, 256},  {96, true, 256}, {128, true, 256}, {200, true, 256},
      {512, true, 256},  // larger than the slot: shrunk
      {32, true, 48},    // a small program icon stays a small picture
      {16, false, 48},  {256, false, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.icon_px << (c.jumbo ? " jumbo" : " large"));
    const raster::Bitmap canvas = MakeIconCanvas(QuadrantIcon(c.icon_px), c.jumbo);
    ASSERT_EQ(canvas.Width(), c.canvas_px);
    ASSERT_EQ(canvas.Height(), c.canvas_px);
    const int near = c.canvas_px / 4;
    const int far = c.canvas_px - 1 - c.canvas_px / 4;
    const int last = c.canvas_px - 1;
    EXPECT_EQ(canvas.At(near, near), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(far, near), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(near, far), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(far, far), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(last, last), 0xFFFFFFFFu);
  }
}

TEST(IconCanvas, ScaledIconKeepsItsTransparentBorderAroundTheCentre) {
  // 64 px with a 16 px transparent border: the content lands on 64..191.
  IconPixels icon = SolidIcon(64, 0, 0, 0);
  for (int y = 16; y < 48; ++y) {
    for (int x = 16; x < 48; ++x) icon.color[static_cast<std::size_t>(y) * 64 + x] = 0x80FF0000u;
  }
  const raster::Bitmap canvas = MakeIconCanvas(icon, true);
  ASSERT_EQ(canvas.Width(), 256);
  EXPECT_EQ(canvas.At(128, 128), raster::Premultiply(0x80FF0000u));
  EXPECT_EQ(canvas.At(70, 185), raster::Premultiply(0x80FF0000u));
  EXPECT_EQ(canvas.At(40, 40), 0u);
  EXPECT_EQ(canvas.At(215, 215), 0u);
  EXPECT_EQ(canvas.At(128, 10), 0u);
}

TEST(IconCanvas, ShrinkingAveragesAreas) {
  // One-pixel black and white columns average to grey.
  IconPixels icon;
  icon.width = icon.height = 512;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) icon.color.push_back(x % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  }
  icon.mask_alpha.assign(icon.color.size(), 255);
  const raster::Bitmap canvas = MakeIconCanvas(icon, true);
  ASSERT_EQ(canvas.Width(), 256);
  EXPECT_EQ(canvas.At(0, 0), 0xFF808080u);
  EXPECT_EQ(canvas.At(131, 77), 0xFF808080u);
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
