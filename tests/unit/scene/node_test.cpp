/*
 * Checks how a Node stores and places itself: properties set by name, value limits, positions by
 * centre or corner, depth, sibling order and alignment. Each test adds nodes under the scene's
 * root, changes them through setters and reads the results at once, with no frame advanced in
 * between. Positions are therefore expected to be up to date as soon as a setter returns,
 * including those of aligned children when their parent is resized.
 */
#include "toolkit/scene/node.h"

#include <gtest/gtest.h>

#include "scene/scene_test_support.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

TEST(NodeProperties, NamesAreCaseInsensitiveAndReachTheirFields) {
  SceneFixture f;
  Node& n = f.scene.Root().Add<Node>();
  struct Case {
    const wchar_t* name;
    float value;
    // Reads the field through its own getter, so a name mapped to the wrong field fails even if
    // SetProperty and GetProperty agree with each other.
    float (*read)(const Node&);
  };
  const Case cases[] = {
      {L"Position.X", 12, [](const Node& x) { return x.X(); }},
      {L"position.y", 13, [](const Node& x) { return x.Y(); }},
      {L"POSITION.Z", 140, [](const Node& x) { return x.Z(); }},
      {L"Scale.X", 1.5f, [](const Node& x) { return x.ScaleX(); }},
      {L"scale.y", 0.5f, [](const Node& x) { return x.ScaleY(); }},
      {L"Opacity", 0.25f, [](const Node& x) { return x.Opacity(); }},
      {L"RotateAngle.z", -3, [](const Node& x) { return x.RotateAngle(); }},
      {L"Width", 80, [](const Node& x) { return x.Width(); }},
      {L"height", 90, [](const Node& x) { return x.Height(); }},
      {L"Margins.Top", 15, [](const Node& x) { return x.Margins().top; }},
      {L"margins.left", 4, [](const Node& x) { return x.Margins().left; }},
      {L"Padding.Bottom", 6, [](const Node& x) { return x.Padding().bottom; }},
  };
  for (const Case& c : cases) {
    // A wide string cannot be streamed as text into the narrow message, so its address is printed.
    EXPECT_TRUE(n.SetProperty(c.name, c.value)) << static_cast<const void*>(c.name);
    EXPECT_FLOAT_EQ(c.read(n), c.value);
    // No case uses -1, so a name that cannot be read back fails here.
    EXPECT_FLOAT_EQ(n.GetProperty(c.name).value_or(-1), c.value);
  }
  EXPECT_FALSE(n.SetProperty(L"Position.W", 1));
  EXPECT_FALSE(n.GetProperty(L"Opacity.X").has_value());
}

TEST(NodeProperties, OpacityIsClampedAndNegativeSizesBecomeZero) {
  SceneFixture f;
  Node& n = f.scene.Root().Add<Node>();
  n.SetOpacity(1.7f);
  EXPECT_FLOAT_EQ(n.Opacity(), 1);
  n.SetOpacity(-1);
  EXPECT_FLOAT_EQ(n.Opacity(), 0);
  n.SetSize(-5, 10);
  EXPECT_FLOAT_EQ(n.Width(), 0);
}

TEST(NodeCoordinates, LayersArePlacedByTheirCentre) {
  SceneFixture f(1000, 800);
  // Under the root: the centre in client coordinates.
  Node& layer = f.scene.Root().Add<Node>(PositionMode::Centre);
  layer.SetSize(200, 100);
  layer.SetPosition(500, 400);
  EXPECT_FLOAT_EQ(layer.Left(), 400);
  EXPECT_FLOAT_EQ(layer.Top(), 350);
  // Deeper: the centre relative to the parent's centre.
  Node& inner = layer.Add<Node>(PositionMode::Centre);
  inner.SetSize(20, 10);
  inner.SetPosition(0, 0);
  // With both centres together, left is 200 / 2 - 20 / 2 = 90 and top is 100 / 2 - 10 / 2 = 45.
  EXPECT_FLOAT_EQ(inner.Left(), 90);
  EXPECT_FLOAT_EQ(inner.Top(), 45);
  inner.SetLeftTop(0, 0);
  // The corner at 0, 0 puts the centre at 10, 5, which is 90 and 45 short of the parent's centre
  // at 100, 50.
  EXPECT_FLOAT_EQ(inner.X(), -90);
  EXPECT_FLOAT_EQ(inner.Y(), -45);
  // Controls by their top-left corner.
  Node& control = layer.Add<Node>();
  control.SetBounds(30, 15, 60, 60);
  EXPECT_FLOAT_EQ(control.X(), 30);
  const PointF corner = control.ScreenTransform().Apply({0, 0});
  // The layer's corner at 400, 350 plus the control's own 30, 15.
  EXPECT_FLOAT_EQ(corner.x, 430);
  EXPECT_FLOAT_EQ(corner.y, 365);
}

TEST(NodeCoordinates, DepthShrinksAboutTheSceneCentre) {
  SceneFixture f(1000, 800);
  Node& page = f.scene.Root().Add<Node>();
  page.SetBounds(0, 0, 1000, 800);
  page.SetZ(kCameraDistancePx);  // twice as far: half the size
  const RectF r = page.ScreenTransform().MapRect(page.LocalRect());
  EXPECT_FLOAT_EQ(r.left, 250);
  EXPECT_FLOAT_EQ(r.top, 200);
  EXPECT_FLOAT_EQ(r.Width(), 500);
  EXPECT_FLOAT_EQ(Scene::DepthScale(140), 1000.0f / 1140.0f);
  // At the camera itself the distance is zero; the scale is defined as 0 there instead of a
  // division by zero.
  EXPECT_FLOAT_EQ(Scene::DepthScale(-kCameraDistancePx), 0);
}

TEST(NodeOrder, BringToFrontAndSendToBackReorderSiblings) {
  SceneFixture f;
  Node& a = f.scene.Root().Add<Node>();
  Node& b = f.scene.Root().Add<Node>();
  Node& c = f.scene.Root().Add<Node>();
  // Children run from back to front: a, b, c becomes b, c, a and then c, b, a.
  a.BringToFront();
  c.SendToBack();
  const auto& k = f.scene.Root().Children();
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0].get(), &c);
  EXPECT_EQ(k[1].get(), &b);
  EXPECT_EQ(k[2].get(), &a);
}

TEST(NodeLayout, AlignedChildrenFollowTheParentWithMargins) {
  SceneFixture f;
  Node& panel = f.scene.Root().Add<Node>();
  panel.SetSize(200, 100);
  panel.SetPadding({5, 5, 5, 5});
  Node& strip = panel.Add<Node>();
  strip.SetSize(10, 20);
  strip.SetAlign(Align::Bottom);
  Node& dot = panel.Add<Node>();
  dot.SetSize(40, 20);
  dot.SetAlign(Align::Center);
  EXPECT_FLOAT_EQ(strip.Left(), 5);
  EXPECT_FLOAT_EQ(strip.Top(), 75);
  EXPECT_FLOAT_EQ(strip.Width(), 190);
  // The padded width runs from 5 to 195, so its middle is 100 and a 40 px dot starts at 80.
  EXPECT_FLOAT_EQ(dot.Left(), 80);
  EXPECT_FLOAT_EQ(dot.Top(), 30);  // centred in what the strip left: 5..75
  // A top margin pushes a centred child down by half of it.
  dot.SetProperty(L"Margins.Top", 10);
  // The free height is now 15 to 75 with its middle at 45, less half the dot's 20.
  EXPECT_FLOAT_EQ(dot.Top(), 35);
  panel.SetSize(300, 100);
  EXPECT_FLOAT_EQ(strip.Width(), 290);
  EXPECT_FLOAT_EQ(dot.Left(), 130);
}

}  // namespace
}  // namespace nimbril::scene
