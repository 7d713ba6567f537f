// Shell drag and drop into the scene: a stand-in drag source runs the system's
// drag loop over the window and drops a file list or a text.
#include <vector>

#include "host_fixture_win.h"
#include "input_driver_win.h"
#include "support/shell_drag_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Takes client coordinates. The pointer is brought there with real input first, then the same
// point in screen coordinates is handed to the drag.
DWORD DragOnto(HWND window, int x, int y, IDataObject* data) {
  MoveTo(window, x, y);
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  return DropAtScreenPoint(screen, data);
}

TEST_F(SceneWindowTest, FileDroppedFromTheShellArrivesWithItsPath) {
  auto& zone = scene().Root().Add<scene::RectangleNode>();
  zone.SetBounds(0, 0, kWidth, kHeight);
  std::vector<std::wstring> offered, dropped;
  scene::PointF drop_point;
  // Accepting while the drag is over the node is what lets the drop through; the next test refuses
  // here and gets no drop.
  zone.on.drag_over = [&](scene::Node&, scene::DragEvent& e) {
    offered = e.files;
    e.accept = true;
  };
  zone.on.drop = [&](scene::Node&, scene::DragEvent& e) {
    dropped = e.files;
    drop_point = e.scene;
    e.accept = true;
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 10, 10));

  // Two paths, both with spaces, show that the list arrives whole, in order and unsplit.
  const std::vector<std::wstring> files{L"C:\\Program Files\\Tool\\tool.exe", L"C:\\Users\\me\\notes with spaces.txt"};
  StandInData data(CF_HDROP, files, L"");
  const DWORD effect = DragOnto(hwnd(), 150, 120, &data);
  PumpFor(50ms);
  EXPECT_EQ(dropped, files);
  EXPECT_EQ(offered, files);
  // The scene point equals the client point the drag was aimed at, 150 and 120, with no screen
  // offset left in it.
  EXPECT_EQ(drop_point.x, 150);
  EXPECT_EQ(drop_point.y, 120);
  // A shell drop into the scene links, never moves.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
}

TEST_F(SceneWindowTest, DropOnANodeThatRefusesIsRefused) {
  auto& zone = scene().Root().Add<scene::RectangleNode>();
  zone.SetBounds(0, 0, kWidth, kHeight);
  bool dropped = false;
  // Refusing during the drag must be enough: the drop handler is there only to prove that it is
  // not called.
  zone.on.drag_over = [&](scene::Node&, scene::DragEvent& e) { e.accept = false; };
  zone.on.drop = [&](scene::Node&, scene::DragEvent& e) {
    dropped = true;
    e.accept = false;
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 10, 10));
  StandInData data(CF_HDROP, {L"C:\\a.txt"}, L"");
  EXPECT_EQ(DragOnto(hwnd(), 150, 120, &data), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(dropped);
}

TEST_F(SceneWindowTest, TextDroppedOnATextBoxIsInserted) {
  auto& edit = scene().Root().Add<host::TkxEdit>();
  edit.SetBounds(20, 100, 240, 26);
  edit.SetText(L"ab");
  int changes = 0;
  edit.on_change = [&](host::TkxEdit&) { ++changes; };
  Settle();
  // Clicks well outside the box, which spans 20 to 260 across and 100 to 126 down, so the window
  // gets the keyboard without the click touching the text.
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 10));
  StandInData data(CF_UNICODETEXT, {}, L"dropped\r\ntext");
  // The box's middle row: 100 + 26 / 2 = 113.
  EXPECT_NE(DragOnto(hwnd(), 100, 113, &data), static_cast<DWORD>(DROPEFFECT_NONE));
  // The text goes in after the existing ab, and the line break becomes a single space, as the box
  // has one line. The insertion counts as one change, not one per character.
  EXPECT_EQ(edit.Text(), L"abdropped text");
  EXPECT_EQ(changes, 1);
}

TEST_F(SceneWindowTest, TextDroppedBesideATextBoxReachesTheNodes) {
  auto& zone = scene().Root().Add<scene::RectangleNode>();
  zone.SetBounds(0, 0, kWidth, kHeight);
  auto& edit = zone.Add<host::TkxEdit>();
  edit.SetBounds(20, 20, 240, 26);
  std::wstring offered, dropped;
  zone.on.drag_over = [&](scene::Node&, scene::DragEvent& e) {
    offered = e.text;
    // Accepts pure text only, so the test would fail if the text came with a file list.
    e.accept = e.files.empty() && !e.text.empty();
  };
  zone.on.drop = [&](scene::Node&, scene::DragEvent& e) {
    dropped = e.text;
    e.accept = true;
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 10));
  StandInData data(CF_UNICODETEXT, {}, L"https://example.org/");
  // The box ends at y = 46, so a drop at 150 lands on the zone around it; the box must stay empty.
  EXPECT_NE(DragOnto(hwnd(), 150, 150, &data), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(offered, L"https://example.org/");
  EXPECT_EQ(dropped, L"https://example.org/");
  EXPECT_EQ(edit.Text(), L"");
}

}  // namespace
}  // namespace nimbril::testing
