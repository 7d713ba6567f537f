/*
 * Tests the tray icon without a real notification area. FakeNotifyArea plays the shell and records
 * the calls, while RecordingEvents and CountingCommands count what comes out at the other end.
 * Messages go straight into HandleMessage() through Deliver(), so nothing is pumped and a minute
 * of retries takes no real time. The icon tests call Create() first and then compare call counts
 * or the fake's state.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "activation/tray_icon_win.h"
#include "activation/tray_part_win.h"
#include "base/handles_win.h"

namespace nimbril {
namespace {

// The data is a copy made at the time of the call, so it stays right even if the caller reuses its
// structure.
struct NotifyCall {
  DWORD message;
  NOTIFYICONDATAW data;
};

// The shell's notification area as the tray sees it: records every call; adds
// fail while `refuse_add` is set.
class FakeNotifyArea final : public NotifyIconApi {
 public:
  bool Notify(DWORD message, NOTIFYICONDATAW& data) override {
    // Recorded before any refusal, so Count() gives attempts and not successes.
    calls.push_back({message, data});
    if ((message == NIM_ADD || message == NIM_MODIFY) && refuse_add) return false;
    if (message == NIM_ADD) {
      // A second add fails while the icon is there, so a test that plays a new task bar must clear
      // `present` first.
      if (present) return false;
      present = true;
    }
    if (message == NIM_DELETE) present = false;
    return true;
  }
  int Count(DWORD message) const {
    int n = 0;
    for (const NotifyCall& c : calls) n += c.message == message ? 1 : 0;
    return n;
  }
  std::vector<NotifyCall> calls;
  bool refuse_add = false;
  bool present = false;
};

class RecordingEvents final : public TrayIconEvents {
 public:
  void OnTrayLeftDown() override { ++left_downs; }
  void OnTrayContextMenu(POINT at) override {
    ++menus;
    menu_at = at;
  }
  int left_downs = 0;
  int menus = 0;
  POINT menu_at{};
};

class TrayIconTest : public testing::Test {
 protected:
  TrayIconTest()
      : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)),
        tray_(window_.get(), area_, events_) {}

  LRESULT Deliver(UINT msg, WPARAM wp, LPARAM lp, bool* handled = nullptr) {
    // The -1 remains when the tray sets no result.
    LRESULT result = -1;
    const bool h = tray_.HandleMessage(msg, wp, lp, &result);
    if (handled) *handled = h;
    return result;
  }
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) Deliver(WM_TIMER, kTrayRetryTimerId, 0);
  }

  // Order matters: tray_ is built from the three members above it, so it must be declared last,
  // which also destroys it first.
  UniqueWindow window_;
  FakeNotifyArea area_;
  RecordingEvents events_;
  TrayIcon tray_;
};

TEST_F(TrayIconTest, AddsWithTooltipVersionFourAndItsCallbackAndDeletesAtExit) {
  tray_.Create(L"C:\\nowhere\\tray.ico", L"Nimbril 1.2.3.4", /*hidden_by_user=*/false);
  ASSERT_EQ(area_.Count(NIM_ADD), 1);
  // This refers into the calls vector, and the next recorded call may move its contents. Do not
  // use it after Hide() below.
  const NOTIFYICONDATAW& added = area_.calls.front().data;
  EXPECT_EQ(std::wstring(added.szTip), L"Nimbril 1.2.3.4");
  EXPECT_EQ(added.uCallbackMessage, kMsgTrayCallback);
  EXPECT_EQ(added.hWnd, window_.get());
  EXPECT_NE(added.hIcon, nullptr);  // the stock icon stands in for a missing file
  ASSERT_EQ(area_.Count(NIM_SETVERSION), 1);
  for (const NotifyCall& c : area_.calls) {
    if (c.message == NIM_SETVERSION) EXPECT_EQ(c.data.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
  }
  tray_.Hide();
  EXPECT_EQ(area_.Count(NIM_DELETE), 1);
  EXPECT_FALSE(area_.present);
}

// ShowTrayIcon() respects the user's choice and makes no call to the shell, while ForceShow()
// overrides it.
TEST_F(TrayIconTest, HiddenByTheUserOnlyAChannelShowBringsItBack) {
  tray_.Create(L"", L"Nimbril", /*hidden_by_user=*/true);
  tray_.ShowTrayIcon();  // a toggle of the launcher
  EXPECT_EQ(area_.Count(NIM_ADD), 0);
  tray_.ForceShow();  // a second start without arguments
  EXPECT_TRUE(area_.present);
}

TEST_F(TrayIconTest, TaskbarCreatedAddsItAgainUnlessItWasRemoved) {
  tray_.Create(L"", L"Nimbril", false);
  // Registering the same text gives the same number throughout the session, so it equals the one
  // the tray listens for.
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  area_.present = false;  // Explorer restarted: its new task bar holds nothing
  bool handled = false;
  Deliver(taskbar_created, 0, 0, &handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(area_.Count(NIM_ADD), 2);
  EXPECT_TRUE(area_.present);

  // After Hide() a new task bar must not bring the icon back, so the count stays at the 2 from
  // Create() and the first broadcast.
  tray_.Hide();
  Deliver(taskbar_created, 0, 0);
  EXPECT_EQ(area_.Count(NIM_ADD), 2);
  EXPECT_FALSE(area_.present);
}

TEST_F(TrayIconTest, AFailedAddIsRetriedUntilTheTaskBarIsThere) {
  area_.refuse_add = true;
  tray_.Create(L"", L"Nimbril", false);
  EXPECT_FALSE(tray_.added());
  Tick(3);
  EXPECT_FALSE(tray_.added());
  area_.refuse_add = false;
  Tick();
  EXPECT_TRUE(tray_.added());
  // Taken after the add that worked; five more ticks must leave it as it is.
  const int adds = area_.Count(NIM_ADD);
  Tick(5);  // the retry has stopped
  EXPECT_EQ(area_.Count(NIM_ADD), adds);
}

TEST_F(TrayIconTest, RetriesGiveUpAfterAMinute) {
  area_.refuse_add = true;
  tray_.Create(L"", L"Nimbril", false);
  // The attempts made by Create() itself are subtracted, so only those of the ticks count. Ten
  // ticks more than the limit show that the retries really end: each of the first
  // kTrayRetryAttempts ticks adds once, the rest not at all.
  const int first = area_.Count(NIM_ADD);
  Tick(kTrayRetryAttempts + 10);
  EXPECT_EQ(area_.Count(NIM_ADD) - first, kTrayRetryAttempts);
  EXPECT_FALSE(tray_.added());
}

TEST_F(TrayIconTest, CallbackRoutesLeftPressAndContextMenu) {
  tray_.Create(L"", L"Nimbril", false);
  // In version 4 callbacks the low word of lParam is the event and the high word the icon id, here
  // 1; wParam carries the screen point, x in the low word and y in the high one.
  Deliver(kMsgTrayCallback, 0, MAKELPARAM(WM_LBUTTONDOWN, 1));
  Deliver(kMsgTrayCallback, MAKEWPARAM(1900, 1060), MAKELPARAM(WM_CONTEXTMENU, 1));
  Deliver(kMsgTrayCallback, 0, MAKELPARAM(WM_MOUSEMOVE, 1));
  Deliver(kMsgTrayCallback, 0, MAKELPARAM(WM_LBUTTONDOWN, 7));  // not our icon
  EXPECT_EQ(events_.left_downs, 1);
  EXPECT_EQ(events_.menus, 1);
  EXPECT_EQ(events_.menu_at.x, 1900);
  EXPECT_EQ(events_.menu_at.y, 1060);
  // Starts as true, so the false below must come from the tray.
  bool handled = true;
  Deliver(WM_PAINT, 0, 0, &handled);
  EXPECT_FALSE(handled);
}

class CountingCommands final : public TrayCommands {
 public:
  bool LauncherShowing() const override { return showing; }
  bool DeskModeOn() const override { return false; }
  // Flips `showing` as a real toggle would, so a test that needs the launcher hidden has to reset
  // it.
  void ToggleFromTray() override {
    ++toggles;
    showing = !showing;
  }
  bool HandlerAvailable(MenuHandler) const override { return true; }
  void RunMenuHandler(MenuHandler, int) override {}
  bool showing = false;
  int toggles = 0;
};

TEST(TrayPartTest, APressRightAfterAFocusLossHideDoesNotShowAgain) {
  UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  FakeNotifyArea area;
  CountingCommands commands;
  TrayPart part(window.get(), area, commands);
  // The note excuses one press only: the first is swallowed and uses it up, the second toggles.
  part.NoteFocusLossHide(GetTickCount());  // the press on the icon took the focus away
  part.OnTrayLeftDown();
  EXPECT_EQ(commands.toggles, 0);
  part.OnTrayLeftDown();  // the next press toggles as always
  EXPECT_EQ(commands.toggles, 1);

  // With a double-click time of 500 ms this note is 1500 ms old, too old to swallow a press. The
  // unsigned subtraction stays right even when the tick count has wrapped.
  part.NoteFocusLossHide(GetTickCount() - GetDoubleClickTime() - 1000);  // long ago
  commands.showing = false;
  part.OnTrayLeftDown();
  EXPECT_EQ(commands.toggles, 2);
}

}  // namespace
}  // namespace nimbril
