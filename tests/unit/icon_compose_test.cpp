/*
 * Checks the pixel arithmetic behind 128 x 128 item pictures: where a thumbnail lands, how
 * resampling mixes pixels, and how a folder's children fill a 3 x 3 grid. Solid colours are used
 * as input, so a wrong offset, size or weight shows up as a wrong value at a cell corner or just
 * outside an edge. The folder tests take their cell positions from FolderCellRect, which has its
 * own test with fixed numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "items/icon_compose.h"

namespace nimbril {
namespace {

raster::Bitmap Solid(int w, int h, raster::Pixel p) {
  raster::Bitmap b(w, h);
  b.Fill(p);
  return b;
}

TEST(IconCompose, ThumbnailPlacement) {
  struct Case {
    int w, h;
    raster::IntRect want;
  };
  // 512 x 256 is scaled by 128 / 512 to 128 x 64 and starts at row (128 - 64) / 2 = 32. The height
  // of 10000 x 1 would fall to about 0.01 and is raised to 1. A zero side gives an empty
  // rectangle.
  const Case cases[] = {
      {64, 32, {32, 48, 96, 80}},        // smaller: own size, centred
      {128, 128, {0, 0, 128, 128}},      // exact
      {512, 256, {0, 32, 128, 96}},      // wider: fit the width
      {300, 600, {32, 0, 96, 128}},      // taller: fit the height
      {1, 1, {63, 63, 64, 64}},
      {10000, 1, {0, 63, 128, 64}},      // never thinner than a pixel
      {0, 5, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(PlaceThumbnail(c.w, c.h), c.want);
  }
}

TEST(IconCompose, ThumbnailIsCentredAndNotEnlarged) {
  const raster::Bitmap picture = Solid(40, 20, 0xFFFF0000u);
  const raster::Bitmap thumb = MakeThumbnail(picture.View());
  ASSERT_EQ(thumb.Width(), 128);
  ASSERT_EQ(thumb.Height(), 128);
  // (128 - 40) / 2 = 44 and (128 - 20) / 2 = 54, so the picture covers columns 44..83 and rows
  // 54..73.
  EXPECT_EQ(thumb.At(44, 54), 0xFFFF0000u);   // first drawn pixel
  EXPECT_EQ(thumb.At(83, 73), 0xFFFF0000u);   // last drawn pixel
  EXPECT_EQ(thumb.At(43, 54), 0u);
  EXPECT_EQ(thumb.At(84, 73), 0u);
  EXPECT_EQ(thumb.At(60, 53), 0u);
  EXPECT_EQ(thumb.At(60, 74), 0u);
}

TEST(IconCompose, ResampleKeepsSolidColourAndAveragesAreas) {
  // 256 / 26 is not whole, so source pixels are shared between targets; their weights must add up
  // to one or the solid colour would drift.
  const raster::Bitmap big = Solid(256, 256, 0xFF204060u);
  const raster::Bitmap small = Resample(big.View(), 26, 26);
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) ASSERT_EQ(small.At(x, y), 0xFF204060u) << x << "," << y;
  }
  // Two columns, white and transparent, shrink to half-transparent white.
  raster::Bitmap stripes(2, 1);
  stripes.At(0, 0) = 0xFFFFFFFFu;
  stripes.At(1, 0) = 0;
  const raster::Bitmap one = Resample(stripes.View(), 1, 1);
  // Pixels are premultiplied, so colour halves along with alpha: 255 / 2 rounds to 0x80 in all
  // four channels.
  EXPECT_EQ(one.At(0, 0), 0x80808080u);
  // Growing a solid picture stays solid.
  const raster::Bitmap grown = Resample(Solid(3, 3, 0xFF00FF00u).View(), 26, 26);
  EXPECT_EQ(grown.At(0, 0), 0xFF00FF00u);
  EXPECT_EQ(grown.At(25, 25), 0xFF00FF00u);
  EXPECT_TRUE(Resample(raster::ConstBitmapView{}, 5, 5).Empty());
}

TEST(IconCompose, FolderCellsAreThreeRowsOfThree) {
  // Cells are 26 px wide with 7 px between them, so they repeat every 33 px from 18: the third
  // column starts at 18 + 66 = 84.
  EXPECT_EQ(FolderCellRect(0), (raster::IntRect{18, 18, 44, 44}));
  EXPECT_EQ(FolderCellRect(2), (raster::IntRect{84, 18, 110, 44}));
  EXPECT_EQ(FolderCellRect(3), (raster::IntRect{18, 51, 44, 77}));
  EXPECT_EQ(FolderCellRect(8), (raster::IntRect{84, 84, 110, 110}));
}

TEST(IconCompose, FolderPictureShowsTheFirstNineChildren) {
  const raster::Bitmap background = Solid(64, 64, 0xFF101010u);  // stretched to 128
  std::vector<raster::Bitmap> icons;
  for (int i = 0; i < 11; ++i) {
    // The largest value is 11 * 20 = 220, which stays within the blue byte, so each child has its
    // own colour.
    icons.push_back(Solid(48, 48, 0xFF000000u | static_cast<raster::Pixel>(i + 1) * 20));
  }
  // The views refer to the bitmaps' pixels, so they are taken after the icon list has stopped
  // growing.
  std::vector<raster::ConstBitmapView> views;
  for (const auto& b : icons) views.push_back(b.View());
  const raster::Bitmap picture = ComposeFolderPicture(background.View(), views);
  ASSERT_EQ(picture.Width(), 128);
  ASSERT_EQ(picture.Height(), 128);
  for (int i = 0; i < 9; ++i) {
    const raster::IntRect cell = FolderCellRect(i);
    SCOPED_TRACE(i);
    // A square child shrinks to exactly 26 x 26, so even the cell's corner pixels carry its
    // colour.
    EXPECT_EQ(picture.At(cell.left, cell.top), icons[static_cast<std::size_t>(i)].At(0, 0));
    EXPECT_EQ(picture.At(cell.right - 1, cell.bottom - 1), icons[static_cast<std::size_t>(i)].At(0, 0));
  }
  // Gaps between cells and the border keep the background; children 10 and 11 show nowhere.
  EXPECT_EQ(picture.At(46, 30), 0xFF101010u);
  EXPECT_EQ(picture.At(5, 5), 0xFF101010u);
  EXPECT_EQ(picture.At(120, 120), 0xFF101010u);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Every pixel is searched because a surplus child could be drawn anywhere.
      ASSERT_NE(picture.At(x, y), icons[9].At(0, 0));
      ASSERT_NE(picture.At(x, y), icons[10].At(0, 0));
    }
  }
}

TEST(IconCompose, WideChildIsFittedAndCentredInItsCell) {
  const raster::Bitmap wide = Solid(52, 26, 0xFFFFFFFFu);
  const raster::ConstBitmapView one[] = {wide.View()};
  const raster::Bitmap picture = ComposeFolderPicture(raster::ConstBitmapView{}, one);
  // 52 x 26 fits as 26 x 13, rows 24..36 of the first cell.
  EXPECT_EQ(picture.At(18, 24), 0xFFFFFFFFu);
  EXPECT_EQ(picture.At(43, 36), 0xFFFFFFFFu);
  // With an empty background view, what the child leaves free in its cell stays transparent.
  EXPECT_EQ(picture.At(18, 23), 0u);
  EXPECT_EQ(picture.At(18, 37), 0u);
}

}  // namespace
}  // namespace nimbril
