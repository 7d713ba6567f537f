// The launcher makes its drag window when it starts: hidden, click-through, and
// without a task-bar button, ready for the first drag.
#include <gtest/gtest.h>

#include "support/launcher_process_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

TEST(DialogsEndToEnd, LauncherStartsWithItsHiddenDragWindow) {
  PortableInstall install;
  LauncherProcess launcher;
  ASSERT_TRUE(launcher.Start(install.exe(), L"start"));
  HWND window = launcher.WaitForWindow();
  ASSERT_NE(window, nullptr);
  HWND drag = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (drag = FindWindowOfProcess(L"TfrmDragIcon", launcher.id())) != nullptr; }, 10s));
  EXPECT_FALSE(IsWindowVisible(drag));
  const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;
  EXPECT_EQ(GetWindowLongPtrW(drag, GWL_EXSTYLE) & wanted, wanted);
  SendCopyData(window, "exit");
  EXPECT_TRUE(launcher.WaitForExit(15s));
}

}  // namespace
}  // namespace nimbril::testing
