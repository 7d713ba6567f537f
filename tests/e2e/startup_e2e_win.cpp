#include <gtest/gtest.h>

#include "support/launcher_process_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

TEST(Startup, ExitCommandEndsTheLauncher) {
  PortableInstall install;
  LauncherProcess launcher;
  ASSERT_TRUE(launcher.Start(install.exe()));
  HWND window = launcher.WaitForWindow();
  ASSERT_NE(window, nullptr);
  SendCopyData(window, "exit");
  DWORD code = 99;
  EXPECT_TRUE(launcher.WaitForExit(15s, &code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace nimbril::testing
