// Hit testing through rotation, scale, depth and clipping, and the pointer
// bookkeeping built on it: capture, enter and leave, focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene_test_support.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

Node& AddBox(Node& parent, const wchar_t* name, float l, float t, float w, float h) {
  Node& n = parent.Add<Node>();
  n.SetName(name);
  n.SetBounds(l, t, w, h);
  return n;
}

std::wstring NameAt(const Scene& s, float x, float y) {
  const Node* n = s.HitTest({x, y});
  return n ? n->Name() : L"(none)";
}

TEST(HitTest, TableOfPointsThroughTransforms) {
  SceneFixture f(1000, 1000);
  Node& root = f.scene.Root();
  root.SetHitTest(false);
  // A rotated square: its corners stick out, its bounding box corners do not hit.
  Node& rotated = AddBox(root, L"rotated", 100, 100, 100, 100);
  rotated.SetRotateAngle(45);
  // A scaled box twice its size about its centre (300..400 becomes 250..450).
  Node& scaled = AddBox(root, L"scaled", 300, 300, 100, 100);
  scaled.SetScale(2, 2);
  // A far page at depth 1000 drawn at half size about the scene centre.
  Node& far = AddBox(root, L"far", 0, 600, 1000, 400);
  far.SetZ(1000);
  // A clipping panel whose child hangs out of it.
  Node& clip = AddBox(root, L"clip", 700, 100, 100, 100);
  clip.SetClipChildren(true);
  clip.SetHitTest(false);
  AddBox(clip, L"hanging", 50, 50, 100, 100);
  // Overlapping siblings: the later one is on top; a non-hit-testable one is transparent.
  AddBox(root, L"under", 600, 400, 100, 100);
  AddBox(root, L"over", 650, 400, 100, 100);
  Node& ghost = AddBox(root, L"ghost", 600, 400, 30, 30);
  ghost.SetHitTest(false);
  Node& hidden = AddBox(root, L"hidden", 0, 0, 50, 50);
  hidden.SetVisible(false);

  const struct {
    float x, y;
    const wchar_t* expected;
  } cases[] = {
      {150, 150, L"rotated"},
      {150, 85, L"rotated"},   // top corner of the diamond, outside the unrotated box
      {105, 105, L"(none)"},   // unrotated corner, cut off by the rotation
      {260, 260, L"scaled"},
      {445, 350, L"scaled"},
      {240, 350, L"(none)"},
      {500, 560, L"far"},      // y 600..1000 maps to 550..750 at half size about 500
      {500, 540, L"(none)"},
      {20, 600, L"(none)"},    // x 0..1000 maps to 250..750
      {260, 600, L"far"},
      {790, 190, L"hanging"},
      {810, 190, L"(none)"},   // the part outside the clip
      {610, 410, L"under"},    // through the ghost
      {660, 410, L"over"},
      {10, 10, L"(none)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameAt(f.scene, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

struct Recorder {
  std::vector<std::wstring> log;
  void Attach(Node& n) {
    const std::wstring name = n.Name();
    n.on.pointer_down = [this, name](Node&, PointerEvent& e) {
      log.push_back(name + L" down " + std::to_wstring(static_cast<int>(e.local.x)));
    };
    n.on.pointer_up = [this, name](Node&, PointerEvent&) { log.push_back(name + L" up"); };
    n.on.pointer_move = [this, name](Node&, PointerEvent&) { log.push_back(name + L" move"); };
    n.on.pointer_enter = [this, name](Node&) { log.push_back(name + L" enter"); };
    n.on.pointer_leave = [this, name](Node&) { log.push_back(name + L" leave"); };
  }
};

TEST(PointerInput, CaptureKeepsEventsOnThePressedNodeAndHoverFollowsThePointer) {
  SceneFixture f;
  f.scene.Root().SetHitTest(false);
  Node& a = AddBox(f.scene.Root(), L"a", 0, 0, 100, 100);
  Node& b = AddBox(f.scene.Root(), L"b", 200, 0, 100, 100);
  a.SetCursor(Cursor::Hand);
  Recorder r;
  r.Attach(a);
  r.Attach(b);

  f.scene.PointerMove({10, 10}, {});
  EXPECT_EQ(f.host.cursor, Cursor::Hand);
  f.scene.PointerDown({20, 10}, PointerButton::Left, {});
  EXPECT_TRUE(f.host.capture);
  EXPECT_TRUE(a.IsPressed());
  f.scene.PointerMove({250, 10}, {});  // over b, but a holds the pointer
  EXPECT_FALSE(a.IsHovered());
  EXPECT_FALSE(b.IsHovered());
  f.scene.PointerMove({50, 50}, {});
  EXPECT_TRUE(a.IsHovered());
  f.scene.PointerUp({250, 10}, PointerButton::Left, {});
  EXPECT_FALSE(f.host.capture);
  EXPECT_FALSE(a.IsPressed());
  EXPECT_TRUE(b.IsHovered());
  EXPECT_EQ(f.host.cursor, Cursor::Default);

  const std::vector<std::wstring> expected = {
      L"a enter", L"a move", L"a down 20", L"a leave", L"a move", L"a enter",
      L"a move",  L"a up",   L"a leave",   L"b enter"};
  EXPECT_EQ(r.log, expected);
}

TEST(PointerInput, RemovingTheCapturedNodeReleasesTheCapture) {
  SceneFixture f;
  Node& a = AddBox(f.scene.Root(), L"a", 0, 0, 100, 100);
  a.on.pointer_down = [&](Node& n, PointerEvent&) { f.scene.Root().RemoveChild(n); };
  f.scene.PointerDown({10, 10}, PointerButton::Left, {});
  EXPECT_EQ(f.scene.Captured(), nullptr);
  EXPECT_EQ(f.scene.Hovered(), nullptr);
  EXPECT_FALSE(f.host.capture);
  f.scene.PointerUp({10, 10}, PointerButton::Left, {});  // lands on the root, no crash
}

TEST(PointerInput, HidingTheHoveredNodeForgetsIt) {
  SceneFixture f;
  Node& a = AddBox(f.scene.Root(), L"a", 0, 0, 100, 100);
  f.scene.PointerMove({10, 10}, {});
  ASSERT_EQ(f.scene.Hovered(), &a);
  a.SetVisible(false);
  EXPECT_EQ(f.scene.Hovered(), nullptr);
  EXPECT_FALSE(a.IsHovered());
}

TEST(PointerInput, WheelAndDropsGoUpToTheFirstHandler) {
  SceneFixture f;
  Node& page = AddBox(f.scene.Root(), L"page", 0, 0, 500, 500);
  page.SetHitTest(false);
  Node& icon = AddBox(page, L"icon", 10, 10, 50, 50);
  int wheel = 0;
  std::vector<std::wstring> dropped;
  page.on.wheel = [&](Node&, PointerEvent& e) { wheel += e.wheel_delta; };
  page.on.drag_over = [&](Node&, DragEvent& e) { e.accept = !e.files.empty(); };
  page.on.drop = [&](Node&, DragEvent& e) { dropped = e.files; };
  f.scene.Wheel({20, 20}, -120, {});
  EXPECT_EQ(wheel, -120);
  EXPECT_TRUE(f.scene.DragOver({20, 20}, {}, {L"C:\\a.txt"}));
  EXPECT_FALSE(f.scene.DragOver({20, 20}, {}, {}));
  f.scene.Drop({20, 20}, {}, {L"C:\\a.txt"});
  EXPECT_EQ(dropped, std::vector<std::wstring>{L"C:\\a.txt"});
  (void)icon;
}

TEST(KeyInput, KeysGoToTheFocusedNodeElseTheRoot) {
  SceneFixture f;
  Node& box = AddBox(f.scene.Root(), L"box", 0, 0, 100, 100);
  box.SetCanFocus(true);
  std::wstring typed;
  int root_keys = 0;
  box.on.character = [&](Node&, KeyEvent& e) { typed += e.character; };
  f.scene.Root().on.key_down = [&](Node&, KeyEvent&) { ++root_keys; };
  f.scene.KeyDown(0x72, {});
  EXPECT_EQ(root_keys, 1);
  f.scene.PointerDown({5, 5}, PointerButton::Left, {});
  f.scene.PointerUp({5, 5}, PointerButton::Left, {});
  EXPECT_TRUE(box.IsFocused());
  f.scene.Character(L'h', {});
  f.scene.Character(L'i', {});
  EXPECT_EQ(typed, L"hi");
}

}  // namespace
}  // namespace nimbril::scene
