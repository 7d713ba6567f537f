// The dialog close animation: layout, schedule and frames.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/close_animation.h"

namespace nimbril::dialogs {
namespace {

// The top byte is the opacity, so a pixel of 0 is fully transparent, which the frame tests below
// rely on.
constexpr raster::Pixel kOpaqueRed = 0xFFFF0000u;
constexpr raster::Pixel kOpaqueBlue = 0xFF0000FFu;

raster::Bitmap Solid(int width, int height, raster::Pixel pixel) {
  raster::Bitmap bitmap(width, height);
  bitmap.Fill(pixel);
  return bitmap;
}

TEST(CloseAnimationLayout, CanvasIsTheUnionOfDialogAndCloseButton) {
  struct Case {
    const char* name;
    IntRect form;
    int icon_left, icon_top, icon_width, icon_height;
  };
  // Only the last two rows make the canvas larger than the dialog. With the button at (-20, -10)
  // the canvas starts at (80, 90) on the screen, so the dialog lies at (20, 10) in it and the
  // collapse centre at (8, 8).
  const Case cases[] = {
      {"inside", {830, 446, 1089, 633}, 16, 15, 16, 16},
      {"no picture", {830, 446, 1089, 633}, 16, 15, 0, 0},
      {"at the right and bottom screen edges", {1661, 893, 1920, 1080}, 16, 15, 16, 16},
      {"at the left and top screen edges", {0, 0, 259, 187}, 16, 15, 16, 16},
      {"button sticking out of the dialog", {100, 100, 110, 108}, 16, 15, 16, 16},
      {"button left of the dialog", {100, 100, 400, 300}, -20, -10, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CloseAnimationLayout layout = LayOutCloseAnimation(c.form, c.icon_left, c.icon_top, c.icon_width, c.icon_height);
    // A missing picture counts as 1 x 1, which keeps the union and the centre defined: 1 / 2 is 0,
    // so the centre falls on the button's own corner.
    const int w = std::max(c.icon_width, 1), h = std::max(c.icon_height, 1);
    const IntRect icon = IntRect::FromSize(c.form.left + c.icon_left, c.form.top + c.icon_top, w, h);
    EXPECT_EQ(layout.canvas, Union(c.form, icon));
    // Apart from the canvas itself, which is in screen coordinates, the positions in the layout
    // are relative to the canvas corner.
    EXPECT_EQ(layout.form_x, c.form.left - layout.canvas.left);
    EXPECT_EQ(layout.form_y, c.form.top - layout.canvas.top);
    EXPECT_EQ(layout.icon_x, icon.left - layout.canvas.left);
    EXPECT_EQ(layout.icon_y, icon.top - layout.canvas.top);
    // The collapse aims at the button, which lies on the canvas.
    EXPECT_TRUE(layout.canvas.Contains(layout.centre_x + layout.canvas.left, layout.centre_y + layout.canvas.top));
    EXPECT_EQ(layout.centre_x, icon.left + w / 2 - layout.canvas.left);
    EXPECT_EQ(layout.centre_y, icon.top + h / 2 - layout.canvas.top);
  }
}

TEST(CloseAnimationLayout, RadiusLimitReachesTheDialogsFarCorner) {
  // 259 x 187 with a 16 px button at (16, 15): centre (24, 23), far corner (259, 187).
  const CloseAnimationLayout layout = LayOutCloseAnimation({830, 446, 1089, 633}, 16, 15, 16, 16);
  EXPECT_EQ(layout.centre_x, 24);
  EXPECT_EQ(layout.centre_y, 23);
  // 259 - 24 = 235 across and 187 - 23 = 164 down give about 286.57, so the limit is 287.
  EXPECT_EQ(layout.radius_limit, static_cast<int>(std::lround(std::sqrt(235.0 * 235 + 164.0 * 164))));
}

TEST(CloseAnimationSchedule, RadiusAndOpacityFollowTheProgress) {
  struct Case {
    // Counts down: 200 is the start of the collapse and 0 its end.
    double remaining_ms;
    int radius;
    int opacity_fading;
  };
  // 200 ms collapse, radius limit 300.
  const Case cases[] = {
      {200, 1, 100},   // start: never below one pixel
      {150, 75, 85},
      {100, 150, 70},
      {50, 225, 55},
      {0, 300, 40},
      {-30, 300, 40},  // late frames stay at the end
      {260, 1, 100},   // clock read before the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining_ms);
    // With 150 ms of 200 left, t is 0.25: the radius is 0.25 * 300 = 75 and the fading opacity 100
    // - 0.25 * 60 = 85. Remaining times outside 0 to 200 are held at the nearer end.
    const double t = CollapseProgress(c.remaining_ms, 200);
    EXPECT_EQ(CollapseRadius(300, t), c.radius);
    EXPECT_EQ(CollapseOpacityPercent(t, /*fade=*/true), c.opacity_fading);
    EXPECT_EQ(CollapseOpacityPercent(t, /*fade=*/false), 100);
  }
  // A duration of zero or NaN counts as already finished, so neither a division by zero nor a NaN
  // reaches the radius.
  EXPECT_EQ(CollapseProgress(10, 0), 1.0);
  EXPECT_EQ(CollapseProgress(10, std::nan("")), 1.0);
}

TEST(CloseAnimationSchedule, FadeEndsTransparent) {
  struct Case {
    double remaining_ms;
    int fading;
    int plain;
  };
  // The fade runs for 150 ms and starts at 35 percent after a fading collapse, which ended at 40,
  // or else at 100. Halfway, 17.5 rounds to 18; with 15 ms left, 3.5 rounds to 4. A remaining time
  // of 400 is held at the start value.
  const Case cases[] = {{150, 35, 100}, {75, 18, 50}, {15, 4, 10}, {0, 0, 0}, {-5, 0, 0}, {400, 35, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining_ms);
    EXPECT_EQ(FadeOpacityPercent(c.remaining_ms, true), c.fading);
    EXPECT_EQ(FadeOpacityPercent(c.remaining_ms, false), c.plain);
  }
  EXPECT_EQ(ConstantAlphaFor(100), 255);
  EXPECT_EQ(ConstantAlphaFor(40), 102);
  // 35 percent of 255 is 89.25, which gives 89; a negative percentage stays at 0.
  EXPECT_EQ(ConstantAlphaFor(35), 89);
  EXPECT_EQ(ConstantAlphaFor(0), 0);
  EXPECT_EQ(ConstantAlphaFor(-3), 0);
}

class CloseFrame : public ::testing::Test {
 protected:
  // A 100 x 80 dialog at (500, 300) with a 4 x 4 button at (16, 15): centre (18, 17).
  const IntRect form_{500, 300, 600, 380};
  // Reads form_, so it has to be declared after it: members are initialised in the order of their
  // declaration.
  const CloseAnimationLayout layout_ = LayOutCloseAnimation(form_, 16, 15, 4, 4);
  const raster::Bitmap icon_ = Solid(4, 4, kOpaqueBlue);
};

TEST_F(CloseFrame, PixelsInsideTheRadiusVanishAndTheOthersMoveAlongTheirRay) {
  raster::Bitmap form_image(100, 80);
  form_image.At(30, 17) = kOpaqueRed;   // 12 px right of the centre
  form_image.At(98, 77) = 0xFF00FF00u;  // far corner: 80 right, 60 down, d = 100
  const raster::Bitmap source = PrepareCloseSource(form_image, form_, layout_);
  raster::Bitmap canvas;
  // A picture pixel at distance d from the centre is drawn at d - radius. The far one moves from
  // 100 to 50, while the red one at 12 lies inside the radius and is gone.
  RenderCloseFrame(source, icon_, layout_, /*radius=*/50, canvas);
  ASSERT_EQ(canvas.Width(), 100);
  int red = 0;
  // The whole canvas is searched, because a red pixel moved to a wrong place would be as wrong as
  // one left where it was.
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) red += canvas.At(x, y) == kOpaqueRed;
  EXPECT_EQ(red, 0);
  // Halfway along its ray: 40 right and 30 down of the centre.
  EXPECT_EQ(canvas.At(18 + 40, 17 + 30), 0xFF00FF00u);
  // This place would now need a source 150 pixels from the centre, which is off the picture, so it
  // turns transparent.
  EXPECT_EQ(canvas.At(98, 77), 0u);
  // The button is drawn on top, in its own size.
  EXPECT_EQ(canvas.At(16, 15), kOpaqueBlue);
  EXPECT_EQ(canvas.At(19, 18), kOpaqueBlue);
}

TEST_F(CloseFrame, RimEmptiesFromTheOutsideIn) {
  const raster::Bitmap source = PrepareCloseSource(Solid(100, 80, kOpaqueRed), form_, layout_);
  raster::Bitmap canvas;
  RenderCloseFrame(source, icon_, layout_, /*radius=*/1, canvas);
  EXPECT_EQ(canvas.At(50, 40), kOpaqueRed);
  // The canvas still holds the frame for radius 1, so places that no longer get a pixel have to be
  // cleared, not just skipped.
  RenderCloseFrame(source, icon_, layout_, /*radius=*/40, canvas);
  // Nothing is left farther than (limit - radius) from the centre; near it, the picture stays.
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y) != kOpaqueRed) continue;
      // The far corner is (82, 63) from the centre, which makes the limit 103: red may reach 103 -
      // 40 = 63 pixels out, and 1 more for rounding.
      EXPECT_LE(std::hypot(x - 18, y - 17), layout_.radius_limit - 40 + 1) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.At(99, 79), 0u);
  // About 14 pixels from the centre, this place takes its colour from about 54 out, still inside
  // the dialog.
  EXPECT_EQ(canvas.At(30, 25), kOpaqueRed);
  // At the end only the button is left.
  RenderCloseFrame(source, icon_, layout_, layout_.radius_limit + 1, canvas);
  // The radius is now past the far corner, so a pixel that is neither clear nor the button's blue
  // is left over from the dialog.
  int left = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) left += canvas.At(x, y) != 0 && canvas.At(x, y) != kOpaqueBlue;
  EXPECT_EQ(left, 0);
}

TEST_F(CloseFrame, DialogAtTheScreenEdgeStaysWithinTheUnion) {
  // The button hangs out of a tiny dialog in the screen's bottom-right corner.
  const IntRect form{1910, 1072, 1920, 1080};
  const CloseAnimationLayout layout = LayOutCloseAnimation(form, 6, 4, 8, 8);
  // The button spans (1916, 1076) to (1924, 1084), 4 pixels beyond the dialog both ways, so the
  // canvas is 14 x 12. The extra parentheses keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(layout.canvas, (IntRect{1910, 1072, 1924, 1084}));
  const raster::Bitmap source = PrepareCloseSource(Solid(10, 8, kOpaqueRed), form, layout);
  ASSERT_EQ(source.Width(), 14);
  ASSERT_EQ(source.Height(), 12);
  EXPECT_EQ(source.At(12, 10), 0u);  // outside the dialog: transparent
  raster::Bitmap canvas;
  RenderCloseFrame(source, Solid(8, 8, kOpaqueBlue), layout, 2, canvas);
  EXPECT_EQ(canvas.Width(), 14);
  EXPECT_EQ(canvas.Height(), 12);
}

TEST_F(CloseFrame, FormPictureIsScaledToTheDialogsSize) {
  const raster::Bitmap source = PrepareCloseSource(Solid(50, 40, kOpaqueRed), form_, layout_);
  EXPECT_EQ(source.At(2, 2), kOpaqueRed);
  // An unscaled 50 x 40 picture would not reach this point, so red here shows the stretch to 100 x
  // 80.
  EXPECT_EQ(source.At(97, 77), kOpaqueRed);
  raster::Bitmap canvas;
  // The start frame takes no radius: the dialog is drawn where it was, with the button on top.
  RenderCloseStart(source, icon_, layout_, canvas);
  EXPECT_EQ(canvas.At(60, 60), kOpaqueRed);
  EXPECT_EQ(canvas.At(17, 16), kOpaqueBlue);
}

TEST_F(CloseFrame, EmptyPicturesGiveAnEmptyFrameWithoutFailing) {
  // Neither the dialog nor the button has a pixel to read, yet the frame has to come out, fully
  // transparent.
  const raster::Bitmap source = PrepareCloseSource(raster::Bitmap(), form_, layout_);
  raster::Bitmap canvas;
  RenderCloseFrame(source, raster::Bitmap(), layout_, 10, canvas);
  EXPECT_EQ(canvas.At(50, 40), 0u);
}

}  // namespace
}  // namespace nimbril::dialogs
