// The gestures on a real window under the input the user gives: keys and buttons
// through SendInput reach the hooks and the poll, and every gesture toggles once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "activation/activation_triggers_win.h"
#include "app/settings_values.h"
#include "base/handles_win.h"
#include "shell/desktop_windows_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"
#include "toolkit/scene/node.h"
#include "view/launcher_monitor_win.h"
#include "shell/stand_in_desktop_win.h"  // tests/win/shell

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Only toggles are counted, as that is how a gesture shows its effect here. Exit may not return,
// so a call to it ends the test program.
class CountingLauncher final : public LauncherControl {
 public:
  void ShowLauncher() override {}
  void BeforeShow() override {}
  void HideLauncher() override {}
  void ToggleLauncher() override { ++toggles; }
  void Relayout() override {}
  void RefreshBackground() override {}
  [[noreturn]] void Exit() override { std::abort(); }
  int toggles = 0;
};

class ShowingOptions final : public OptionsDialogQuery {
 public:
  bool OptionsShowing() const override { return showing; }
  bool showing = false;
};

// The window procedure is a plain function and finds the part through this pointer. Start sets it
// and TearDown clears it; while it is null, messages go straight on to the recording and the
// default handling.
ActivationTriggers* g_part = nullptr;
std::vector<WPARAM> g_keys_received;

// The part sees each message first, and what it handles is not recorded. Keys pressed with Alt
// held can arrive as WM_SYSKEYDOWN, so both messages count as a key received. Every window of this
// class shares g_part, whichever window the message was sent to.
LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (g_part && g_part->HandleMessage(msg, wp, lp)) return 0;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) g_keys_received.push_back(wp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeWindow(const RECT& r) {
  // The class is registered on the first call only, since a second registration under the same
  // name would fail.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"NimbrilActivationTest";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, L"NimbrilActivationTest", L"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

// Press and release go out in one SendInput call, so no other input can come between them. No
// position is given: the click lands where the pointer is, and callers move it first.
void SendButton(DWORD down_flag, DWORD up_flag) {
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = down_flag;
  in[1].mi.dwFlags = up_flag;
  SendInput(2, in, sizeof(INPUT));
}
void MiddleClick() { SendButton(MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP); }
void LeftClickHere() { SendButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

// A key pressed and released in one batch: too short for any poll tick to see.
void TapKey(WORD key) {
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// Holds a key for a while, letting the window thread run meanwhile.
void HoldKey(WORD key, std::chrono::milliseconds held) {
  SetKeyDown(key, true);
  PumpFor(held);
  SetKeyDown(key, false);
}

// Starts each test from default settings, with the hot corner and the desktop double-click off so
// that they cannot add toggles of their own. F12 stays on by default. A test changes the settings
// first and then calls Start; a change made later takes effect through ApplyActivationSettings.
class ActivationTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LauncherSettings& s = MutableSettings();
    s = LauncherSettings{};
    s.HotScreenCorner = 0;
    s.DblClickShowHideVTN = false;
    MoveMouse(960, 540);
    window_.reset(MakeWindow({200, 200, 800, 600}));
    ASSERT_TRUE(window_);
    // Injected keys go to the focused window of the foreground thread, so the test window needs
    // both before its received keys can be checked.
    SetForegroundWindow(window_.get());
    SetFocus(window_.get());
    g_keys_received.clear();
  }
  // The part goes before the window whose handle it was given.
  void TearDown() override {
    part_.reset();
    g_part = nullptr;
    for (int key : {VK_F12, VK_CONTROL, VK_MENU, VK_SHIFT, int('Z'), int('L')}) {
      // A negative value means the high bit is set, that is, the key is down now. Key state is
      // shared by the whole session, so a key left down by a test that ended early would act as a
      // modifier in the next one.
      if (GetAsyncKeyState(key) < 0) SetKeyDown(static_cast<WORD>(key), false);
    }
    window_.reset();
    PumpFor(100ms);
  }
  // The part on the test window with the settings as they are now.
  void Start() {
    part_ = std::make_unique<ActivationTriggers>(window_.get(), state_, launcher_, options_, pages_);
    // Set before the settings are applied and the messages pumped, so that messages meant for the
    // part find it from the start.
    g_part = part_.get();
    part_->ApplyActivationSettings();
    PumpFor(200ms);
  }
  int Toggles() const { return launcher_.toggles; }

  // The part is built on these objects and the window, so they are declared before it. Members are
  // destroyed in reverse order, which takes the part down first. Tests change state_ and options_
  // while it runs.
  LauncherState state_;
  CountingLauncher launcher_;
  ShowingOptions options_;
  scene::Node pages_;
  UniqueWindow window_;
  std::unique_ptr<ActivationTriggers> part_;
};

TEST_F(ActivationTriggersTest, F12TogglesOnceHeldAndNotWithAModifierAndStillReachesTheWindow) {
  Start();
  // The quick tap below can only be seen by the hook; without it the first count would fail for a
  // less obvious reason.
  ASSERT_TRUE(part_->Hooks().Keyboard());
  TapKey(VK_F12);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "a quick tap of F12";
  HoldKey(VK_F12, 2s);
  PumpFor(200ms);
  EXPECT_EQ(Toggles(), 2) << "F12 held for 2 s toggles once";
  SendKeys({VK_CONTROL, VK_F12});
  SendKeys({VK_SHIFT, VK_F12});
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2) << "Ctrl+F12 or Shift+F12";
  int f12_seen = 0;
  for (WPARAM key : g_keys_received) f12_seen += key == VK_F12;
  // Four presses were sent: the tap, the hold and the two combinations. The check is "at least"
  // because a held key may repeat.
  EXPECT_GE(f12_seen, 4) << "the window in front did not get its F12";
}

TEST_F(ActivationTriggersTest, F12OffDoesNothing) {
  MutableSettings().EnableHotkey_F12 = false;
  Start();
  // A tap tries the hook and a longer hold also gives the poll its chance; the setting has to
  // silence both.
  TapKey(VK_F12);
  HoldKey(VK_F12, 200ms);
  PumpFor(200ms);
  EXPECT_EQ(Toggles(), 0);
}

// Two taps 60 ms apart count as a double press, but another key pressed in between, as in Ctrl+Z,
// spoils it. Each pair ends in a toggle check, so a wrong count points at the gesture that caused
// it.
TEST_F(ActivationTriggersTest, CtrlTwiceAltTwiceButNotCtrlZTwice) {
  MutableSettings().EnableHotkey_DoubleClickCtrl = true;
  MutableSettings().EnableHotkey_DoubleClickAlt = true;
  Start();
  TapKey(VK_CONTROL);
  PumpFor(60ms);
  TapKey(VK_CONTROL);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "Ctrl twice";
  // Longer than the default double-click time of 500 ms, so the last Ctrl of one pair cannot join
  // the first Ctrl of the next.
  PumpFor(1s);
  SendKeys({VK_CONTROL, 'Z'});
  PumpFor(60ms);
  SendKeys({VK_CONTROL, 'Z'});
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "Ctrl+Z twice";
  PumpFor(1s);
  TapKey(VK_MENU);
  PumpFor(60ms);
  TapKey(VK_MENU);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2) << "Alt twice";
  PumpFor(1s);
  TapKey(VK_CONTROL);
  // The wait follows the user's own double-click time: with the default of 500 ms the two taps are
  // at least 800 ms apart.
  PumpFor(std::chrono::milliseconds(GetDoubleClickTime()) + 300ms);
  TapKey(VK_CONTROL);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2) << "two taps further apart than the double-click time";
}

// Moves from the single click to the double click to neither on one running part, so it also
// checks that ApplyActivationSettings replaces the earlier choice instead of adding to it.
TEST_F(ActivationTriggersTest, MiddleButtonAsItsSettingsSay) {
  MutableSettings().EnableHotkey_MouseMiddleButton = true;
  Start();
  ASSERT_TRUE(part_->Hooks().Mouse());
  MiddleClick();
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "the middle button";

  MutableSettings().EnableHotkey_MouseMiddleButton = false;
  MutableSettings().EnableHotkey_DoubleMouseMidBtn = true;
  part_->ApplyActivationSettings();
  PumpFor(100ms);
  MiddleClick();
  // Outlasts the default double-click time, so that this lone click is not taken as the first half
  // of the pair that follows.
  PumpFor(700ms);
  EXPECT_EQ(Toggles(), 1) << "one middle click with only the double one on";
  MiddleClick();
  PumpFor(80ms);
  MiddleClick();
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2) << "two middle clicks";

  MutableSettings().EnableHotkey_DoubleMouseMidBtn = false;
  part_->ApplyActivationSettings();
  PumpFor(100ms);
  EXPECT_FALSE(part_->Hooks().Mouse()) << "no mouse gesture, no mouse hook";
  MiddleClick();
  PumpFor(80ms);
  MiddleClick();
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2);
}

// With a delay of 150 ms, a 40 ms visit must not count and a 400 ms one must. After a toggle the
// pointer has to leave the corner before another visit can count.
TEST_F(ActivationTriggersTest, CornerRestingShowsOnceAndPassingThroughDoesNot) {
  MutableSettings().HotScreenCorner = 3;
  MutableSettings().HotScreenCornerDelay = 150;
  Start();
  const RECT m = LauncherMonitorRect();
  // Corner 3 is the lower left. The right and bottom edges of a RECT lie outside it, so bottom - 2
  // is one pixel above the last row, as left + 1 is one pixel in from the first column.
  const int x = m.left + 1;
  const int y = m.bottom - 2;
  MoveMouse(x, y);
  PumpFor(40ms);
  MoveMouse(960, 540);
  PumpFor(400ms);
  EXPECT_EQ(Toggles(), 0) << "in and out within the delay";
  MoveMouse(x, y);
  PumpFor(400ms);
  EXPECT_EQ(Toggles(), 1) << "resting 400 ms";
  PumpFor(600ms);
  EXPECT_EQ(Toggles(), 1) << "staying does not toggle again";
  MoveMouse(960, 540);
  PumpFor(200ms);
  MoveMouse(x, y);
  PumpFor(400ms);
  EXPECT_EQ(Toggles(), 2) << "a new visit";
  // Leaves the corner, so that the pointer does not rest there when the test ends.
  MoveMouse(960, 540);
}

TEST_F(ActivationTriggersTest, CustomHotkeyOnlyWhileEnabledAndNotWhileTheOptionsShow) {
  MutableSettings().CustomHotkey = L"Ctrl+Alt+L";
  MutableSettings().EnableCustomHotkey = true;
  Start();
  ASSERT_TRUE(part_->HotKeyManager1().Active());
  SendKeys({VK_CONTROL, VK_MENU, 'L'});
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1);
  // The part is not told of the change; it has to ask when the combination arrives. The hotkey
  // stays registered meanwhile.
  options_.showing = true;
  SendKeys({VK_CONTROL, VK_MENU, 'L'});
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "the options dialog records combinations";
  options_.showing = false;

  MutableSettings().EnableCustomHotkey = false;
  part_->ApplyActivationSettings();
  // Checked without pumping: the registration must be gone when ApplyActivationSettings returns.
  EXPECT_FALSE(part_->HotKeyManager1().Active()) << "registered while disabled";
  g_keys_received.clear();
  SendKeys({VK_CONTROL, VK_MENU, 'L'});
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1);
  bool got_l = false;
  for (WPARAM key : g_keys_received) got_l = got_l || key == 'L';
  // A registered hotkey is taken out of the normal key input, so an L arriving here shows that the
  // combination was really given back.
  EXPECT_TRUE(got_l) << "the window in front did not get the combination";
}

TEST_F(ActivationTriggersTest, HotkeyThatCannotBeRegisteredStaysQuietlyInactive) {
  UniqueWindow other(MakeWindow({0, 0, 10, 10}));
  // Windows gives a combination to one registration at a time, so while this window holds
  // Ctrl+Alt+K the part's own attempt has to fail.
  ASSERT_TRUE(RegisterHotKey(other.get(), 7, MOD_CONTROL | MOD_ALT, 'K'));
  MutableSettings().CustomHotkey = L"Ctrl+Alt+K";
  MutableSettings().EnableCustomHotkey = true;
  Start();
  EXPECT_FALSE(part_->HotKeyManager1().Active());
  // Given back before the loop, so that the failures there come from the hotkey text and not from
  // the clash. A key without a modifier, an unknown name and an empty text all stay inactive.
  UnregisterHotKey(other.get(), 7);
  for (const wchar_t* text : {L"F12", L"L", L"Foo", L""}) {
    MutableSettings().CustomHotkey = text;
    part_->ApplyActivationSettings();
    EXPECT_FALSE(part_->HotKeyManager1().Active()) << static_cast<int>(std::wstring(text).size());
  }
}

TEST_F(ActivationTriggersTest, StopLeavesNoHookNoHotkeyAndNoPoll) {
  MutableSettings().CustomHotkey = L"Ctrl+Alt+J";
  MutableSettings().EnableCustomHotkey = true;
  MutableSettings().EnableHotkey_MouseMiddleButton = true;
  Start();
  part_->Stop();
  EXPECT_FALSE(part_->Hooks().Running());
  UniqueWindow other(MakeWindow({0, 0, 10, 10}));
  // This registration can only succeed once the part has given up the same combination.
  EXPECT_TRUE(RegisterHotKey(other.get(), 7, MOD_CONTROL | MOD_ALT, 'J')) << "the hotkey is still held";
  UnregisterHotKey(other.get(), 7);
  // Held long enough for the poll to notice, so no toggle means that the poll has stopped as well
  // as the hook.
  HoldKey(VK_F12, 200ms);
  PumpFor(200ms);
  EXPECT_EQ(Toggles(), 0);
}

// The tap 100 ms after the drop must be missed and the hold at about 400 ms must be caught by the
// poll. The last tap comes about 1650 ms after the drop; it is again too short for the poll, so
// only a reinstalled hook can count it.
TEST_F(ActivationTriggersTest, AHookTheSystemDroppedIsCaughtByThePollAndInstalledAgain) {
  Start();
  part_->Hooks().DropHooksSilently();
  PumpFor(100ms);
  TapKey(VK_F12);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 0) << "the hook is really gone (a tap this short escapes the poll)";
  HoldKey(VK_F12, 250ms);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 1) << "the poll did not catch F12";
  PumpFor(700ms);
  TapKey(VK_F12);
  PumpFor(300ms);
  EXPECT_EQ(Toggles(), 2) << "the hook is not back within a second";
}

// Presses made while busy are dropped, not saved up: after busy ends only the new hold counts,
// giving one toggle and not three.
TEST_F(ActivationTriggersTest, NothingWhileAnEffectRuns) {
  Start();
  state_.busy = true;
  TapKey(VK_F12);
  HoldKey(VK_F12, 200ms);
  PumpFor(200ms);
  EXPECT_EQ(Toggles(), 0);
  state_.busy = false;
  HoldKey(VK_F12, 200ms);
  PumpFor(200ms);
  EXPECT_EQ(Toggles(), 1);
}

class DesktopDoubleClickTest : public ActivationTriggersTest {
 protected:
  void SetUp() override {
    ActivationTriggersTest::SetUp();
    // Has to come after the base SetUp, which resets the settings and turns this one off.
    MutableSettings().DblClickShowHideVTN = true;
    desktop_ = MakeStandInDesktop(L"Progman", RGB(20, 60, 90));
    ASSERT_TRUE(desktop_.icon_list);
    for (int i = 0; i < 3; ++i) {
      wchar_t text[16];
      wsprintfW(text, L"Icon %d", i);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = text;
      ListView_InsertItem(desktop_.icon_list, &item);
    }
    window_.reset();  // the desktop is in front
    SetForegroundWindow(desktop_.host.get());
    PumpFor(200ms);
    ASSERT_EQ(RefreshDesktopWindows().icon_list, desktop_.icon_list);
  }
  void TearDown() override {
    ActivationTriggersTest::TearDown();
    desktop_ = {};
    RefreshDesktopWindows();
  }
  // The clicks are about 90 ms apart, well within the default double-click time. The wait at the
  // end gives the toggle time to arrive before the caller counts.
  void DoubleClickAt(int x, int y) {
    MoveMouse(x, y);
    PumpFor(100ms);
    LeftClickHere();
    PumpFor(90ms);
    LeftClickHere();
    PumpFor(400ms);
  }
  // LVIR_LABEL gives the caption's rectangle in the list's client coordinates; the pointer is
  // moved in screen coordinates, hence the conversion.
  POINT IconCentre(int index) {
    RECT r{};
    ListView_GetItemRect(desktop_.icon_list, index, &r, LVIR_LABEL);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(desktop_.icon_list, &p);
    return p;
  }
  StandInDesktop desktop_;
};

TEST_F(DesktopDoubleClickTest, EmptySpaceShowsAnIconDoesNotAHiddenListDoes) {
  // The part's window is gone: it gets its own, hidden, like the launcher's.
  window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, L"NimbrilActivationTest", L"", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  Start();
  ASSERT_EQ(GetForegroundWindow(), desktop_.host.get());
  DoubleClickAt(1500, 900);
  EXPECT_EQ(Toggles(), 1) << "double-click on the empty desktop";
  // Keeps the last click on empty space from pairing with the first one on the icon.
  PumpFor(500ms);
  // A click on a desktop icon selects it; the stand-in list does not always do so
  // for synthetic clicks, so the selection the desktop would make is made here.
  const POINT icon = IconCentre(1);
  ListView_SetItemState(desktop_.icon_list, 1, LVIS_SELECTED, LVIS_SELECTED);
  DoubleClickAt(icon.x, icon.y);
  EXPECT_EQ(Toggles(), 1) << "double-click on a desktop icon at " << icon.x << "," << icon.y << " selected "
                          << ListView_GetSelectedCount(desktop_.icon_list);
  PumpFor(500ms);
  // Index -1 addresses all items, so this clears the whole selection. The double-click below then
  // hits the same point as before, and the hidden list is what makes it count.
  ListView_SetItemState(desktop_.icon_list, -1, 0, LVIS_SELECTED);
  ShowWindow(desktop_.icon_list, SW_HIDE);
  SetForegroundWindow(desktop_.host.get());
  PumpFor(200ms);
  DoubleClickAt(icon.x, icon.y);
  EXPECT_EQ(Toggles(), 2) << "double-click with the desktop icons hidden";
}

}  // namespace
}  // namespace nimbril::testing
