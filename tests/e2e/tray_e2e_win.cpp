// The notification-area icon in Wine's virtual desktop, whose tray shows our only
// icon at the bottom right of the desktop; a shown launcher covers it, so the clicks
// reach it while the launcher is hidden.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kIconX = 1910;
constexpr int kIconY = 1070;

// Whether the launcher's icon is in the notification area: only an icon that is
// there can be modified.
bool TrayHoldsIcon(HWND launcher) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = launcher;
  data.uID = 1;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}


class TrayEndToEnd : public LauncherEndToEnd {
 protected:
  // Started as Windows starts it at logon: hidden, with its icon.
  void StartHidden() {
    ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return TrayHoldsIcon(window_); }, 10s)) << "no tray icon";
    ASSERT_FALSE(IsWindowVisible(window_));
  }
};

TEST_F(TrayEndToEnd, ALeftClickTogglesTheLauncher) {
  StartHidden();
  // Wine under load drops a click now and then: click again while the launcher is
  // still hidden, at most three times.
  const auto click_until_shown = [&] {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(kIconX, kIconY);
      if (PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 4s)) return true;
    }
    return false;
  };
  EXPECT_TRUE(click_until_shown()) << "a click shows the launcher";
  // Esc hides once the appear effect is over and the launcher has the keyboard;
  // a key Wine drops is pressed again.
  PumpUntil([&] { return GetForegroundWindow() == window_; }, 3s);
  PumpFor(1s);
  bool hidden = false;
  for (int attempt = 0; attempt < 3 && !hidden; ++attempt) {
    SetForegroundWindow(window_);
    PressKey(VK_ESCAPE);
    hidden = PumpUntil([&] { return !IsWindowVisible(window_); }, 3s);
  }
  ASSERT_TRUE(hidden) << "Esc hides the launcher";
  PumpFor(1s);
  EXPECT_TRUE(click_until_shown()) << "and again after a hide";
}

TEST_F(TrayEndToEnd, RightClickAndExitEndTheProgramAndTheIconGoes) {
  StartHidden();
  const HWND launcher = window_;
  RightClick(kIconX, kIconY);
  PumpFor(700ms);
  PressKey('E');  // "&Exit"
  DWORD code = 1;
  ASSERT_TRUE(launcher_.WaitForExit(10s, &code)) << "the launcher kept running";
  EXPECT_EQ(code, 0u);
  window_ = nullptr;
  EXPECT_FALSE(TrayHoldsIcon(launcher));
}

TEST_F(TrayEndToEnd, TaskbarCreatedBringsADeletedIconBack) {
  StartHidden();
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_FALSE(TrayHoldsIcon(window_));
  PostMessageW(window_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return TrayHoldsIcon(window_); }, 5s)) << "the icon did not come back";
}

}  // namespace
}  // namespace nimbril::testing
