#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "shell/desktop_windows_win.h"
#include "shell/foreground_win.h"
#include "shell/fullscreen_win.h"
#include "stand_in_desktop_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

constexpr COLORREF kGreen = RGB(0, 160, 0);

TEST(FindDesktopWindows, FindsTheHostOfEitherClass) {
  for (const wchar_t* host_class : {L"Progman", L"WorkerW"}) {
    const StandInDesktop desktop = MakeStandInDesktop(host_class, kGreen);
    const DesktopWindows found = FindDesktopWindows();
    EXPECT_EQ(found.host, desktop.host.get()) << host_class;
    EXPECT_EQ(found.view, desktop.view) << host_class;
    EXPECT_EQ(found.icon_list, desktop.icon_list) << host_class;
  }
}

TEST(FindDesktopWindows, PassesOverLookAlikesAndFindsNothingWithoutADesktop) {
  const StandInDesktop wrong_title = MakeStandInDesktop(L"WorkerW", kGreen, L"NotTheIcons");
  const StandInDesktop no_list = MakeStandInDesktop(L"WorkerW", kGreen, L"", false);
  const DesktopWindows none = FindDesktopWindows();
  EXPECT_FALSE(none.found());
  EXPECT_EQ(none.host, nullptr);
  EXPECT_EQ(none.view, nullptr);

  const StandInDesktop real = MakeStandInDesktop(L"WorkerW", kGreen);
  // The look-alikes are brought in front so they are enumerated first.
  SetWindowPos(no_list.host.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(wrong_title.host.get(), HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The real desktop now lies behind both look-alikes, so a search that stopped at the first
  // window of the right class would fail.
  const DesktopWindows found = FindDesktopWindows();
  EXPECT_EQ(found.host, real.host.get());
  EXPECT_EQ(found.icon_list, real.icon_list);
}

TEST(RefreshDesktopWindows, FindsTheDesktopAgainAfterItWasRecreated) {
  {
    const StandInDesktop desktop = MakeStandInDesktop(L"Progman", kGreen);
    EXPECT_EQ(RefreshDesktopWindows().icon_list, desktop.icon_list);
    // A live list is kept without searching again.
    const StandInDesktop newer = MakeStandInDesktop(L"Progman", kGreen);
    // The newer desktop is just as valid, so getting the older one back shows that the remembered
    // handles were used.
    EXPECT_EQ(RefreshDesktopWindows().icon_list, desktop.icon_list);
    EXPECT_EQ(KnownDesktopWindows().icon_list, desktop.icon_list);
  }
  // Both desktops were destroyed with the block, so the remembered handles are dead and must be
  // dropped, not returned.
  EXPECT_FALSE(RefreshDesktopWindows().found());
  const StandInDesktop restarted = MakeStandInDesktop(L"Progman", kGreen);
  EXPECT_EQ(RefreshDesktopWindows().icon_list, restarted.icon_list);
  EXPECT_EQ(KnownDesktopWindows().host, restarted.host.get());
}

void AddIcons(HWND list, int count) {
  for (int i = 0; i < count; ++i) {
    // The item structure wants a writable pointer, so the text is a local string that lives
    // through the insert call.
    std::wstring text = L"Icon " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = text.data();
    // ASSERT leaves only this helper and not the test that called it, and it requires the helper
    // to return void.
    ASSERT_EQ(ListView_InsertItem(list, &item), i);
  }
}

void Select(HWND list, int index, bool selected) {
  // The last argument is the mask of states to change, so focus and other states of the icon stay
  // as they are.
  ListView_SetItemState(list, index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

TEST(DesktopSelectedCount, CountsSelectedIconsAndIsZeroWithoutAList) {
  const StandInDesktop desktop = MakeStandInDesktop(L"Progman", kGreen);
  const DesktopWindows found = FindDesktopWindows();
  ASSERT_TRUE(found.found());
  AddIcons(desktop.icon_list, 4);
  EXPECT_EQ(DesktopSelectedCount(found), 0);
  Select(desktop.icon_list, 1, true);
  Select(desktop.icon_list, 3, true);
  EXPECT_EQ(DesktopSelectedCount(found), 2);
  Select(desktop.icon_list, 1, false);
  EXPECT_EQ(DesktopSelectedCount(found), 1);

  EXPECT_EQ(DesktopSelectedCount(DesktopWindows{}), 0);
  DesktopWindows gone = found;
  // A handle that belongs to no window takes the place of a list that has gone away; the count
  // must fall back to 0.
  gone.icon_list = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe0));
  EXPECT_EQ(DesktopSelectedCount(gone), 0);
}

// Moves the pointer and waits until the system reports it there.
void MovePointer(int x, int y) {
  ASSERT_TRUE(SetCursorPos(x, y));
  // Polls the reported position while messages are handled, so the checks that follow do not run
  // against the old place.
  EXPECT_TRUE(PumpUntil([&] {
    POINT pt{};
    return GetCursorPos(&pt) && pt.x == x && pt.y == y;
  }));
}

TEST(PointerOnDesktop, NeedsTheDesktopInFrontAndThePointerOverItsView) {
  const StandInDesktop desktop = MakeStandInDesktop(L"Progman", kGreen);
  const DesktopWindows found = FindDesktopWindows();
  ASSERT_TRUE(found.found());
  ASSERT_TRUE(ForceForeground(desktop.host.get()));
  // The point lies outside the 200 by 200 window made further down, so that window can take the
  // foreground without covering the pointer. The later point (100, 100) lies inside it.
  MovePointer(900, 500);
  EXPECT_EQ(ForegroundClassName(), L"Progman");
  EXPECT_TRUE(PointerOverDesktopView(found));
  EXPECT_TRUE(PointerOnDesktop(found));
  // Without a desktop there is nothing to be on.
  EXPECT_FALSE(PointerOnDesktop(DesktopWindows{}));

  // Another program in front: the pointer is still over the view, but not "on the desktop".
  const UniqueWindow other = MakeTopWindow(L"NimbrilTestWindow", {0, 0, 200, 200}, RGB(9, 9, 9), true);
  ASSERT_TRUE(ForceForeground(other.get()));
  EXPECT_EQ(ForegroundClassName(), L"NimbrilTestWindow");
  EXPECT_TRUE(PointerOverDesktopView(found));
  EXPECT_FALSE(PointerOnDesktop(found));

  // The pointer over that window is not over the desktop at all.
  MovePointer(100, 100);
  EXPECT_FALSE(PointerOverDesktopView(found));
}

TEST(ForceForeground, BringsAWindowToTheFrontOverAnother) {
  const UniqueWindow a = MakeTopWindow(L"NimbrilTestWindow", {100, 100, 400, 400}, RGB(1, 2, 3), true);
  const UniqueWindow b = MakeTopWindow(L"NimbrilTestWindow", {200, 200, 500, 500}, RGB(3, 2, 1), true);
  // The two windows overlap, and each is brought forward in turn, so the result cannot come from
  // the order of creation alone.
  ASSERT_TRUE(ForceForeground(a.get()));
  EXPECT_EQ(GetForegroundWindow(), a.get());
  EXPECT_TRUE(ForceForeground(b.get()));
  EXPECT_EQ(GetForegroundWindow(), b.get());
  EXPECT_FALSE(ForceForeground(nullptr));
}

TEST(FullScreenAppInFront, OnlyAWindowCoveringTheMonitorThatIsNotTheDesktop) {
  const RECT monitor = PrimaryMonitorRect();
  struct Case {
    const wchar_t* class_name;
    RECT rect;
    bool full_screen;
  };
  // The last two rectangles miss the monitor by a strip of 40 pixels at the bottom and by a single
  // column at the left. Either gap is enough to make the answer false.
  const Case cases[] = {
      {L"NimbrilTestWindow", monitor, true},
      {L"Progman", monitor, false},
      {L"WorkerW", monitor, false},
      {L"NimbrilTestWindow", {monitor.left, monitor.top, monitor.right, monitor.bottom - 40}, false},
      {L"NimbrilTestWindow", {monitor.left + 1, monitor.top, monitor.right, monitor.bottom}, false},
  };
  for (const Case& c : cases) {
    const UniqueWindow front = MakeTopWindow(c.class_name, c.rect, RGB(0, 0, 0), true);
    ASSERT_TRUE(ForceForeground(front.get())) << c.class_name;
    // The first argument is the window to leave out of the judgement; null leaves none out, so
    // here only class and size decide.
    EXPECT_EQ(FullScreenAppInFront(nullptr, monitor), c.full_screen)
        << c.class_name << " " << c.rect.right << "x" << c.rect.bottom;
    // The launcher itself filling the screen is not another program.
    EXPECT_FALSE(FullScreenAppInFront(front.get(), monitor)) << c.class_name;
  }
}

// Makes the window the shell's window when there is none yet (Wine's own desktop
// may have one already).
HWND ShellWindowOrOwn(HWND own) {
  // A session has one shell window, so an existing one is used as it is and the caller's window is
  // only the fallback.
  if (HWND shell = GetShellWindow()) return shell;
  using SetShellWindowFn = BOOL(WINAPI*)(HWND);
  // The SDK headers do not declare SetShellWindow, so it is looked up by name in user32.dll and
  // skipped if it is not there.
  const auto set_shell = reinterpret_cast<SetShellWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow")));
  if (set_shell) set_shell(own);
  // Asks the system again instead of relying on the call above, so null tells the caller that
  // there is still no shell window.
  return GetShellWindow();
}

TEST(FullScreenAppInFront, TheDesktopAndTheShellWindowAreNotAFullScreenProgram) {
  HWND desktop = GetDesktopWindow();
  RECT screen{};
  ASSERT_TRUE(GetWindowRect(desktop, &screen));
  // The desktop window covers the screen exactly, so it has to be recognised by what it is; its
  // size alone would make it full screen.
  EXPECT_FALSE(IsFullScreenAppWindow(desktop, nullptr, screen));
  // Another window covering the same rectangle is one.
  const UniqueWindow app = MakeTopWindow(L"NimbrilTestWindow", screen, RGB(0, 0, 0), false);
  EXPECT_TRUE(IsFullScreenAppWindow(app.get(), nullptr, screen));

  const UniqueWindow own_shell = MakeTopWindow(L"NimbrilTestWindow", screen, RGB(0, 0, 0), false);
  HWND shell = ShellWindowOrOwn(own_shell.get());
  if (!shell) GTEST_SKIP() << "no shell window to test with";
  RECT shell_rect{};
  ASSERT_TRUE(GetWindowRect(shell, &shell_rect));
  // The window's own rectangle is passed as the monitor, so it fits exactly and its size cannot be
  // the reason for the answer.
  EXPECT_FALSE(IsFullScreenAppWindow(shell, nullptr, shell_rect));
}

}  // namespace
}  // namespace nimbril::testing
