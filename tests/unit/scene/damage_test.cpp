// What a change costs: only changed values damage, and the damage covers both
// where a node was and where it is now.
#include <gtest/gtest.h>

#include <string>

#include "scene/scene_test_support.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

// The area covered by partial damage (a full frame fails the test).
IntRect Only(const FrameDamage& d) {
  EXPECT_FALSE(d.full);
  // Starts out empty, which relies on Union ignoring an empty rectangle; otherwise the origin
  // would be pulled into every result.
  IntRect all;
  for (const IntRect& r : d.rects) all = Union(all, r);
  return all;
}

TEST(Damage, FirstFrameIsFullThenIdleFramesAreEmpty) {
  ManualClock clock;
  testing::RecordingHost host;
  // Built directly with its own clock and host, so that the test sees the very first Advance of
  // the scene.
  Scene scene(clock, &host);
  scene.SetSize(640, 480);
  EXPECT_TRUE(scene.Advance(0).full);
  EXPECT_TRUE(scene.Advance(0.1).Empty());
  EXPECT_TRUE(scene.Advance(0.2).Empty());
}

TEST(Damage, SettingTheSameValueDamagesNothing) {
  SceneFixture f;
  Node& n = f.scene.Root().Add<Node>();
  n.SetBounds(10, 10, 20, 20);
  f.Step(0.01);
  // Counted after the step that draws the new node, so only the setters below could raise it. They
  // write the values already held, one of them through the property name.
  const int requests = f.host.frame_requests;
  n.SetX(10);
  n.SetOpacity(1);
  n.SetVisible(true);
  n.SetProperty(L"Scale.X", 1);
  EXPECT_TRUE(f.Step(0.01).Empty());
  EXPECT_EQ(f.host.frame_requests, requests);
}

TEST(Damage, ChangesCoverTheOldAndTheNewPlace) {
  SceneFixture f;
  struct Case {
    const char* what;
    void (*change)(Node&);
    IntRect expected;
  };
  // The node sits at 100,100 size 20x20; one pixel of slack on every side.
  const Case cases[] = {
      {"move", [](Node& n) { n.SetX(200); }, {99, 99, 221, 121}},
      {"fade", [](Node& n) { n.SetOpacity(0.5f); }, {99, 99, 121, 121}},
      {"grow", [](Node& n) { n.SetSize(40, 20); }, {99, 99, 141, 121}},
      {"hide", [](Node& n) { n.SetVisible(false); }, {99, 99, 121, 121}},
      {"scale", [](Node& n) { n.SetScale(2, 2); }, {89, 89, 131, 131}},
  };
  for (const Case& c : cases) {
    Node& n = f.scene.Root().Add<Node>();
    n.SetBounds(100, 100, 20, 20);
    // Uses up the damage from adding the node, leaving only the change itself in the next frame.
    f.Step(0.01);
    c.change(n);
    // For the scale case, 20 units doubled about the centre 110 span 90..130, and the slack makes
    // that 89..131.
    EXPECT_EQ(Only(f.Step(0.01)), c.expected) << c.what;
    // Removing it repaints where it was; a hidden node was nowhere.
    f.scene.Root().RemoveChild(n);
    // The std::string makes this compare the text; two const char pointers would compare
    // addresses.
    EXPECT_EQ(f.Step(0.01).Empty(), c.what == std::string("hide")) << c.what;
  }
}

TEST(Damage, ChildrenMoveWithTheirParentAndClippingLimitsIt) {
  SceneFixture f;
  Node& panel = f.scene.Root().Add<Node>();
  panel.SetBounds(0, 0, 50, 50);
  panel.SetClipChildren(true);
  Node& child = panel.Add<Node>();
  child.SetBounds(40, 40, 100, 100);  // mostly outside the clip
  f.Step(0.01);
  child.SetOpacity(0.5f);
  // The child spans 40..140, but the panel cuts it off at 50, so with slack the damage is 39..51.
  EXPECT_EQ(Only(f.Step(0.01)), (IntRect{39, 39, 51, 51}));
  panel.SetY(100);
  // Old place 0..50 and new place 100..150 join to 0..151. The slack does not push the left and
  // top edges below 0, where the scene ends.
  EXPECT_EQ(Only(f.Step(0.01)), (IntRect{0, 0, 51, 151}));
}

TEST(Damage, FarApartChangesStaySeparateAndManyBecomeTheFullFrame) {
  SceneFixture f(1000, 1000);
  Node& a = f.scene.Root().Add<Node>();
  a.SetBounds(0, 0, 10, 10);
  Node& b = f.scene.Root().Add<Node>();
  b.SetBounds(900, 900, 10, 10);
  f.Step(0.01);
  a.SetOpacity(0.5f);
  b.SetOpacity(0.5f);
  const FrameDamage d = f.Step(0.01);
  EXPECT_FALSE(d.full);
  EXPECT_EQ(d.rects.size(), 2u);

  // One node covering 81% of the scene is enough to turn its damage into a full frame.
  Node& big = f.scene.Root().Add<Node>();
  big.SetBounds(0, 0, 900, 900);
  f.Step(0.01);
  big.SetOpacity(0.5f);
  EXPECT_TRUE(f.Step(0.01).full);
}

// Nothing changes between the two steps, yet both frames are full.
TEST(Damage, RealTimeModeIsAlwaysTheFullFrame) {
  SceneFixture f;
  f.scene.SetRealTime(true);
  EXPECT_TRUE(f.Step(0.01).full);
  EXPECT_TRUE(f.Step(0.01).full);
}

TEST(Damage, SuspendedUpdatesDrawOnceAtTheEnd) {
  SceneFixture f;
  Node& n = f.scene.Root().Add<Node>();
  n.SetBounds(0, 0, 10, 10);
  f.Step(0.01);
  f.scene.BeginUpdate();
  const int requests = f.host.frame_requests;
  for (int i = 1; i <= 5; ++i) n.SetX(static_cast<float>(i * 10));
  // A frame inside the update reports nothing, but the damage must be kept for the frame after
  // EndUpdate.
  EXPECT_TRUE(f.Step(0.01).Empty());
  EXPECT_EQ(f.host.frame_requests, requests);
  f.scene.EndUpdate();
  EXPECT_GT(f.host.frame_requests, requests);
  // X ends at 50 and the node is 10 wide, so old and new places together span 0..60, plus one
  // pixel of slack on the right and bottom.
  EXPECT_EQ(Only(f.Step(0.01)), (IntRect{0, 0, 61, 11}));
}

TEST(Damage, RunningAnimationsKeepAskingForFrames) {
  SceneFixture f;
  Node& n = f.scene.Root().Add<Node>();
  n.SetBounds(0, 0, 10, 10);
  n.AnimateFloat(L"Position.X", 100, 1.0);
  f.Step(0.01);
  // Counted after the animation's first frame, so the increase must come from the frame halfway
  // through, which asks for the next one itself.
  const int requests = f.host.frame_requests;
  EXPECT_FALSE(f.Step(0.5).Empty());
  EXPECT_GT(f.host.frame_requests, requests);
}

}  // namespace
}  // namespace nimbril::scene
