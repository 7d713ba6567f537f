// The dialogs' window frame: its named parts, the close click, and where a press
// moves the window.
#include <gtest/gtest.h>

#include "dialogs/hud_frame.h"
#include "scene/scene_test_support.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::dialogs {
namespace {

using scene::PointerButton;
using scene::PointF;

// A 259 x 187 scene filled by one frame. The close callback counts clicks and keeps the sender's
// parent, which shows that the sender is the button inside the frame and not the frame itself.
struct FrameFixture : scene::testing::SceneFixture {
  FrameFixture() : SceneFixture(259, 187) {
    frame = &scene.Root().Add<TkxHudFrame>();
    frame->SetAlign(scene::Align::Client);
    frame->SetTitle(L"Setting");
    frame->on_close_click = [this](scene::Node& sender) {
      ++clicks;
      sender_parent = sender.Parent();
    };
  }
  // Press and release take separate points so that a test can leave the button in between.
  void ClickAt(PointF p, PointF release_at) {
    scene.PointerDown(p, PointerButton::Left, {});
    scene.PointerUp(release_at, PointerButton::Left, {});
  }

  // Points to a node in the scene's tree, so it is usable only while the fixture lives.
  TkxHudFrame* frame = nullptr;
  int clicks = 0;
  scene::Node* sender_parent = nullptr;
};

TEST(HudFrame, FillsItsDialogWithTheCloseButtonAtItsPlace) {
  FrameFixture f;
  EXPECT_EQ(f.frame->Width(), 259);
  EXPECT_EQ(f.frame->Title(), L"Setting");
  scene::Node* close = f.frame->StylePart(L"close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Name(), L"close");
  EXPECT_EQ(close->Left(), 16);
  EXPECT_EQ(close->Top(), 15);
  EXPECT_NE(f.frame->StylePart(L"title"), nullptr);
  // An unknown part name gives null rather than some default part.
  EXPECT_EQ(f.frame->StylePart(L"nothing"), nullptr);
  // Controls aligned inside the frame stay below the title band.
  auto& control = f.frame->Add<scene::RectangleNode>();
  control.SetAlign(scene::Align::Client);
  EXPECT_GE(control.Top(), kHudTitleHeight);
}

TEST(HudFrame, PressAndReleaseOnTheCloseButtonIsAClick) {
  struct Case {
    const char* name;
    PointF press, release;
    int clicks;
  };
  // The button starts at (16, 15), so (23, 22) is 7 px inside it. Both halves of the click have to
  // land there.
  const Case cases[] = {
      {"on the button", {23, 22}, {23, 22}, 1},
      {"released beside it", {23, 22}, {80, 80}, 0},
      {"pressed beside it", {80, 80}, {23, 22}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case starts the click count at 0.
    FrameFixture f;
    f.ClickAt(c.press, c.release);
    EXPECT_EQ(f.clicks, c.clicks);
    // Without a click the callback never ran and sender_parent is still null.
    if (c.clicks) EXPECT_EQ(f.sender_parent, f.frame);
  }
}

TEST(HudFrame, OnlyItsOwnSurfaceMovesTheWindow) {
  FrameFixture f;
  auto& control = f.frame->Add<scene::RectangleNode>();
  control.SetBounds(100, 100, 50, 30);
  // This title band point drags once AllowDrag is on, so the refusal here comes from the setting
  // alone.
  EXPECT_FALSE(f.frame->DragsWindowAt({130, 20})) << "AllowDrag is off";
  f.frame->SetAllowDrag(true);
  EXPECT_TRUE(f.frame->DragsWindowAt({130, 20}));    // title band
  EXPECT_TRUE(f.frame->DragsWindowAt({40, 150}));    // empty frame
  EXPECT_FALSE(f.frame->DragsWindowAt({23, 22}));    // close button
  // The control spans 100..150 by 100..130 and covers this point.
  EXPECT_FALSE(f.frame->DragsWindowAt({120, 110}));  // a control
}

}  // namespace
}  // namespace nimbril::dialogs
