/*
 * Opens real shell context menus and checks the result that the launcher reports for them. One
 * test closes the menu with Esc from a timer callback that runs while the menu call is still in
 * progress, and a global flag tells the test body that a menu was really seen. The other passes
 * targets for which no menu can be built.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "base/file_io.h"
#include "base/handles_win.h"
#include "launch/shell_menu_win.h"
#include "support/test_support_win.h"

namespace nimbril {
namespace {

std::atomic<bool> g_menu_seen{false};

// Presses Esc in the first popup menu that shows.
void CALLBACK PressEscInMenu(HWND, UINT, UINT_PTR, DWORD) {
  // "#32768" is the system's window class for popup menus. Until one is visible the callback
  // returns early and the next tick tries again.
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  g_menu_seen = true;
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0);
}

TEST(ShellMenu, FilesMenuOpensAndEscClosesItWithoutACommand) {
  ComApartment com;
  testing::TempDir dir;
  const std::wstring file = dir / L"menu test.txt";
  ASSERT_TRUE(testing::WriteBytes(file, "menu"));
  UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(owner);
  SetForegroundWindow(owner.get());

  g_menu_seen = false;
  // A timer without a window belongs to this thread, so its callback runs only while the thread
  // dispatches messages, here inside the menu call.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &PressEscInMenu);
  const ShellMenuResult result = ShowShellContextMenu(file, POINT{40, 40}, owner.get());
  KillTimer(nullptr, timer);

  EXPECT_TRUE(g_menu_seen.load());
  EXPECT_EQ(result, ShellMenuResult::kDismissed);
  EXPECT_TRUE(FileExists(file));
}

TEST(ShellMenu, NoMenuForATargetTheShellDoesNotKnow) {
  ComApartment com;
  UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr));
  EXPECT_EQ(ShowShellContextMenu(L"Q:\\no such folder\\x.txt", POINT{0, 0}, owner.get()), ShellMenuResult::kNoMenu);
  EXPECT_EQ(ShowShellContextMenu(L"  ", POINT{0, 0}, owner.get()), ShellMenuResult::kNoMenu);
}

}  // namespace
}  // namespace nimbril
