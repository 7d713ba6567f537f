// Real input through the host: a page indicator clicked with the mouse and a text
// box typed into with the keyboard.
#include <stdexcept>
#include <vector>

#include "host_fixture_win.h"
#include "input_driver_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/clipboard_win.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Both colours are opaque, so premultiplying leaves them as they are and captured pixels can be
// compared with them directly.
constexpr raster::Argb kUnchecked = 0xFF606060u;
constexpr raster::Argb kChecked = 0xFFFFFFFFu;

// Both dot pictures side by side: 10 x 10 unchecked, then 10 x 10 checked.
std::wstring WriteDotPicture(const TempDir& dir) {
  raster::Bitmap comb(20, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) comb.At(x, y) = raster::Premultiply(x < 10 ? kUnchecked : kChecked);
  }
  const std::wstring path = dir / L"dots.png";
  EXPECT_TRUE(SavePng(comb.View(), path));
  return path;
}

// Pages count from 1: the indicator starts on page 1 of 5, and the third dot must give index 3
// with a single notification.
TEST_F(SceneWindowTest, ClickOnTheThirdDotSelectsItsPageOnce) {
  TempDir dir;
  auto& pi = scene().Root().Add<scene::TkxPageIndicator>();
  pi.SetLeftTop(40, 40);
  pi.SetSrcComb(WriteDotPicture(dir));
  pi.SetPageCount(5);
  pi.SetPageIndex(1);
  std::vector<int> changes;
  // The handler is attached after the start page is set, so the list holds only changes that
  // follow from clicks.
  pi.on_change = [&](scene::TkxPageIndicator& p) { changes.push_back(p.PageIndex()); };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 300));

  // Separation 5, 10-pixel dots: the third dot's centre is 2s + 2(w + s) + w/2 in.
  ASSERT_TRUE(ClickUntil(hwnd(), 40 + 10 + 2 * 15 + 5, 40 + 5 + 5, [&] { return pi.PageIndex() == 3; }));
  // Leaves time for a surplus notification to arrive. ClickUntil may have clicked more than once,
  // and the repeated clicks must not add entries.
  PumpFor(100ms);
  EXPECT_EQ(changes, std::vector<int>{3});

  // The screen shows the third dot checked and the first one not.
  MoveTo(hwnd(), 400, 300);
  Settle();
  const raster::Bitmap shot = CaptureClient(hwnd());
  // The x is 40 for the left edge, 10 for two separations, 30 for two dots with their gaps and 5
  // for half a dot, so 85. The first dot's centre lacks the 30 and lies at 55.
  EXPECT_EQ(shot.At(40 + 10 + 2 * 15 + 5, 50), kChecked);
  EXPECT_EQ(shot.At(40 + 10 + 5, 50), kUnchecked);

  // A click on the current dot changes nothing.
  ClickAt(hwnd(), 40 + 10 + 2 * 15 + 5, 50);
  PumpFor(100ms);
  EXPECT_EQ(pi.PageIndex(), 3);
  EXPECT_EQ(changes, std::vector<int>{3});
}

// Input is handled asynchronously, so the test waits for the box to reach each state before it
// sends input that builds on it. Without these waits a paste could arrive before the selection it
// is meant to replace.
TEST_F(SceneWindowTest, TypingBackspaceSelectionAndPasteReachTheTextBox) {
  auto& edit = scene().Root().Add<host::TkxEdit>();
  edit.SetBounds(20, 100, 240, 26);
  std::vector<std::wstring> changes;
  edit.on_change = [&](host::TkxEdit& e) { changes.push_back(e.Text()); };
  std::vector<int> enter_presses;
  edit.on_key_down = [&](host::TkxEdit&, scene::KeyEvent& e) {
    if (e.key == VK_RETURN) enter_presses.push_back(e.key);
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 300));
  // The box covers x 20 to 260 and y 100 to 126, so this point is near its left end and halfway
  // down. Typing needs the scene's focus on the box as well as the window's keyboard focus.
  ASSERT_TRUE(ClickUntil(hwnd(), 30, 113, [&] { return scene().Focused() == &edit; }));

  TypeText(L"hello");
  ASSERT_TRUE(PumpUntil([&] { return edit.Text() == L"hello"; }, 5s)) << edit.Text().size();
  TapKey(VK_BACK);
  ASSERT_TRUE(PumpUntil([&] { return edit.Text() == L"hell"; }, 5s));
  // After "hell" the caret steps back before the last l, so Shift+Home selects "hel". Pasting "XY"
  // over that leaves "XYl".
  TapKey(VK_LEFT);
  TapWith(VK_SHIFT, VK_HOME);
  ASSERT_TRUE(PumpUntil([&] { return edit.SelectedText() == L"hel"; }, 5s));
  ASSERT_TRUE(host::WriteClipboardText(hwnd(), L"XY"));
  TapWith(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil([&] { return edit.Text() == L"XYl"; }, 5s)) << edit.Text().size();
  TapKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !enter_presses.empty(); }, 5s));

  // Each typed character, the backspace and the paste report one change. Moving the caret,
  // selecting and pressing Return report none, and replacing the selection counts as one change,
  // with no empty step between.
  EXPECT_EQ(changes, (std::vector<std::wstring>{L"h", L"he", L"hel", L"hell", L"hello", L"hell", L"XYl"}));

  // Ctrl+A, Ctrl+X: the text goes to the clipboard and the box is empty.
  TapWith(VK_CONTROL, 'A');
  TapWith(VK_CONTROL, 'X');
  ASSERT_TRUE(PumpUntil([&] { return edit.Text().empty(); }, 5s));
  EXPECT_EQ(host::ReadClipboardText(hwnd()).value_or(L""), L"XYl");
  // The cut is reported as a change too, with the text already empty.
  EXPECT_EQ(changes.back(), L"");
}

TEST_F(SceneWindowTest, CaretBlinksOnlyWhileFocused) {
  auto& edit = scene().Root().Add<host::TkxEdit>();
  edit.SetBounds(20, 100, 240, 26);
  edit.SetCaretBlinkMs(100);
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 300));
  ASSERT_TRUE(ClickUntil(hwnd(), 30, 113, [&] { return scene().Focused() == &edit; }));
  // Waits for the hidden phase of the blink, so that the focus is lost while the caret is not
  // shown. The check right after that then proves that losing the focus brings the caret back at
  // once.
  ASSERT_TRUE(PumpUntil([&] { return !edit.CaretShown(); }, 5s));
  // Losing the focus leaves no blinking behind.
  scene().SetFocus(nullptr);
  EXPECT_TRUE(edit.CaretShown());
  // Three times the blink setting, long enough for a timer that was still running to act.
  PumpFor(300ms);
  EXPECT_TRUE(edit.CaretShown());
}

TEST_F(SceneWindowTest, AFailingHandlerLeavesTheSceneUsable) {
  auto& failing = scene().Root().Add<scene::RectangleNode>();
  failing.SetBounds(20, 20, 100, 100);
  // The exception is thrown while the button is going down, and the release still follows from
  // ClickAt.
  failing.on.pointer_down = [](scene::Node&, scene::PointerEvent&) { throw std::runtime_error("handler failed"); };
  auto& working = scene().Root().Add<scene::RectangleNode>();
  working.SetBounds(200, 20, 100, 100);
  int clicks = 0;
  working.on.pointer_up = [&](scene::Node&, scene::PointerEvent&) { ++clicks; };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 300));

  ClickAt(hwnd(), 70, 70);
  // At least one, not exactly one, because ClickUntil may click again after a click that was
  // handled late.
  ASSERT_TRUE(ClickUntil(hwnd(), 250, 70, [&] { return clicks >= 1; }));
  EXPECT_TRUE(IsWindow(hwnd()));
  // A capture left over from the failed press would keep sending mouse input to the wrong place,
  // so neither the scene nor the window may still hold one.
  EXPECT_EQ(scene().Captured(), nullptr);
  EXPECT_NE(GetCapture(), hwnd());
}

}  // namespace
}  // namespace nimbril::testing
