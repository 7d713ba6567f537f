#include "dialogs/shortcut_icon_area.h"

#include <gtest/gtest.h>

#include "scene/scene_test_support.h"

namespace nimbril::dialogs {
namespace {

using scene::testing::SceneFixture;

raster::SharedBitmap Picture(int width, int height) {
  return raster::SharedBitmap::Publish(raster::Bitmap(width, height));
}

struct AreaFixture : SceneFixture {
  AreaFixture() : SceneFixture(466, 259), area(scene.Root()) {}
  bool PlaceholderShown() const { return area.rectDrop().Visible(); }
  bool PreviewShown() const { return area.Image1().Visible(); }
  ShortcutIconArea area;
};

TEST(ShortcutIconArea, PreviewOrPlaceholder) {
  AreaFixture f;
  f.area.ClearPicture();
  EXPECT_TRUE(f.PlaceholderShown());
  EXPECT_FALSE(f.PreviewShown());
  f.area.ShowPicture(Picture(128, 128));
  EXPECT_TRUE(f.area.HasPicture());
  EXPECT_FALSE(f.PlaceholderShown());
  EXPECT_TRUE(f.PreviewShown());
  // A picture of 2 x 2 pixels or less counts as none.
  f.area.ShowPicture(Picture(2, 40));
  EXPECT_FALSE(f.area.HasPicture());
  EXPECT_TRUE(f.PlaceholderShown());
  f.area.ShowPicture(Picture(3, 3));
  EXPECT_TRUE(f.area.HasPicture());
  f.area.ClearPicture();
  EXPECT_FALSE(f.area.HasPicture());
  EXPECT_TRUE(f.PlaceholderShown());
}

TEST(ShortcutIconArea, PlaceholderBobsWhileADragIsOverAndThePreviewComesBack) {
  AreaFixture f;
  f.area.ShowPicture(Picture(64, 64));
  const float rest_top = f.area.rectDrop().Top();
  f.area.BeginDragOver();
  EXPECT_TRUE(f.PlaceholderShown());
  EXPECT_FALSE(f.PreviewShown());
  EXPECT_TRUE(f.area.FloatKeyAnimation1().IsRunning());
  f.Step(kDropBobDurationS / 2);
  EXPECT_NEAR(f.area.rectDrop().Margins().top, kDropBob, 0.01);
  EXPECT_NEAR(f.area.rectDrop().Top(), rest_top + kDropBob, 0.01);
  f.Step(kDropBobDurationS / 2);
  EXPECT_NEAR(f.area.rectDrop().Margins().top, 0, 0.01);
  f.Step(kDropBobDurationS / 4);  // looped: on its way down again
  EXPECT_TRUE(f.area.FloatKeyAnimation1().IsRunning());
  EXPECT_GT(f.area.rectDrop().Margins().top, 1);

  f.area.EndDragOver();
  EXPECT_FALSE(f.area.FloatKeyAnimation1().IsRunning());
  EXPECT_FLOAT_EQ(f.area.rectDrop().Top(), rest_top);
  EXPECT_FALSE(f.PlaceholderShown());
  EXPECT_TRUE(f.PreviewShown());
}

TEST(ShortcutIconArea, AfterADragWithoutPictureThePlaceholderStays) {
  AreaFixture f;
  f.area.ClearPicture();
  f.area.BeginDragOver();
  // A picture arriving during the drag shows once the drag is over.
  f.area.ShowPicture(Picture(64, 64));
  EXPECT_TRUE(f.PlaceholderShown());
  f.area.EndDragOver();
  EXPECT_TRUE(f.PreviewShown());
  f.area.ClearPicture();
  f.area.BeginDragOver();
  f.area.EndDragOver();
  EXPECT_TRUE(f.PlaceholderShown());
  EXPECT_FALSE(f.PreviewShown());
}

TEST(ShortcutIconArea, ClicksReachTheirHandlers) {
  AreaFixture f;
  int icon_clicks = 0, clear_clicks = 0;
  f.area.on_icon_click = [&] { ++icon_clicks; };
  f.area.on_clear_click = [&] { ++clear_clicks; };
  f.area.ShowPicture(Picture(64, 64));
  const auto click = [&](scene::PointF p) {
    f.scene.PointerDown(p, scene::PointerButton::Left, {});
    f.scene.PointerUp(p, scene::PointerButton::Left, {});
  };
  // The middle of the preview is the group box's: the picture takes no clicks.
  click({kIconAreaLeft + kIconAreaWidth / 2, kIconAreaTop + 90});
  EXPECT_EQ(icon_clicks, 1);
  const scene::RectF clear = f.area.lbClear().ScreenBounds();
  click({(clear.left + clear.right) / 2, (clear.top + clear.bottom) / 2});
  EXPECT_EQ(clear_clicks, 1);
  EXPECT_EQ(icon_clicks, 1);
}

TEST(DashedRoundRect, DashesStayOnTheOutlineWithGapsBetween) {
  const raster::RectF box{2.5, 2.5, 125, 125};
  const raster::Path path = DashedRoundRectPath(box, 12, 5, 12, 8);
  ASSERT_FALSE(path.Empty());
  // About 460 px of outline in steps of 20.
  EXPECT_GE(path.Contours().size(), 20u);
  EXPECT_LE(path.Contours().size(), 25u);
  const raster::RectF bounds = path.Bounds();
  EXPECT_GE(bounds.x, 0 - 0.01);
  EXPECT_GE(bounds.y, 0 - 0.01);
  EXPECT_LE(bounds.Right(), 130 + 0.01);
  EXPECT_LE(bounds.Bottom(), 130 + 0.01);
  EXPECT_TRUE(DashedRoundRectPath({0, 0, 0, 10}, 4, 5, 12, 8).Empty());
  EXPECT_TRUE(DashedRoundRectPath(box, 4, 5, 0, 8).Empty());
}

}  // namespace
}  // namespace nimbril::dialogs
