// Enter in the spin edit commits the value and runs on_exit, as leaving the field
// does; without an on_exit handler Enter changes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "dialogs/mardo_spin_edit_win.h"
#include "toolkit/host/scene_window_win.h"

namespace nimbril::testing {
namespace {

// Replaces the whole text at once, without any key messages, so nothing is committed until
// PressEnter.
void Type(HWND edit, const wchar_t* text) { SetWindowTextW(edit, text); }
// Sent messages skip the queue and TranslateMessage, so no WM_CHAR would follow the key by itself;
// it is sent by hand between key down and key up.
void PressEnter(HWND edit) {
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  SendMessageW(edit, WM_CHAR, L'\r', 0x001C0001);
  SendMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
}
std::wstring TextOf(HWND window) {
  wchar_t text[32] = {};
  GetWindowTextW(window, text, 32);
  return text;
}

class SpinEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SceneWindowOptions options;
    options.class_name = L"SpinEditParent";
    options.style = WS_POPUP | WS_CLIPCHILDREN;
    options.width = 200;
    options.height = 80;
    ASSERT_TRUE(parent_.Create(options));
    ASSERT_TRUE(spin_.Create(parent_.hwnd(), 10, 10, 80, 22));
    spin_.SetRange(6, 72);
    spin_.SetValue(10);
  }
  // The parent is declared first, so the spin edit is destroyed before the window it sits in.
  host::SceneWindow parent_;
  dialogs::TMardoSpinEdit spin_;
};

TEST_F(SpinEdit, EnterCommitsTheValueLikeLeavingTheField) {
  int exits = 0;
  dialogs::TMardoSpinEdit* sender = nullptr;
  spin_.on_exit = [&](dialogs::TMardoSpinEdit& s) {
    ++exits;
    sender = &s;
  };
  struct Case {
    const wchar_t* typed;
    int value;
  };
  // With the range 6 to 72 set in SetUp, 42 and 12 stay as typed, 500 comes down to 72 and -3 goes
  // up to 6. Text without a number ends at 6.
  const Case cases[] = {{L"42", 42}, {L"500", 72}, {L"-3", 6}, {L"abc", 6}, {L"", 6}, {L"12", 12}};
  int expected_exits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.typed)));
    Type(spin_.hwnd(), c.typed);
    PressEnter(spin_.hwnd());
    // Exactly one exit per Enter: a handler that ran for both the key and its character would put
    // the count ahead.
    EXPECT_EQ(exits, ++expected_exits);
    EXPECT_EQ(sender, &spin_);
    EXPECT_EQ(spin_.Value(), c.value);
    EXPECT_EQ(TextOf(spin_.hwnd()), std::to_wstring(c.value));
  }
  // The up-down shows the committed value.
  EXPECT_EQ(SendMessageW(spin_.UpDown(), UDM_GETPOS32, 0, 0), 12);
}

TEST_F(SpinEdit, EnterWithoutHandlerDoesNothingMore) {
  Type(spin_.hwnd(), L"42");
  PressEnter(spin_.hwnd());
  // The value is still the 10 from SetUp while the typed 42 stays in the field uncommitted.
  EXPECT_EQ(spin_.Value(), 10);
  EXPECT_EQ(TextOf(spin_.hwnd()), L"42");
}

TEST_F(SpinEdit, ParentGoingFirstLeavesTheSpinEditHarmless) {
  // Destroying a window destroys its children too, so the control goes while its object lives on.
  // The object must drop the handle and still keep a value.
  parent_.Destroy();
  EXPECT_EQ(spin_.hwnd(), nullptr);
  spin_.SetValue(20);
  EXPECT_EQ(spin_.Value(), 20);
}

}  // namespace
}  // namespace nimbril::testing
