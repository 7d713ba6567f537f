#include <gtest/gtest.h>

#include <string>

#include "support/launcher_process_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

int CountLauncherWindows() {
  int n = 0;
  HWND w = nullptr;
  while ((w = FindWindowExW(nullptr, w, L"TfrmVeltrane", nullptr)) != nullptr) ++n;
  return n;
}

bool IsVisibleSoon(HWND w) {
  return PumpUntil([&] { return IsWindowVisible(w) != FALSE; }, 10s);
}

class StartupTest : public ::testing::Test {
 protected:
  // A launcher started by the system's autostart ("start"): running, hidden.
  HWND StartHidden() {
    EXPECT_TRUE(first_.Start(install_.exe(), L"start"));
    HWND w = first_.WaitForWindow();
    EXPECT_NE(w, nullptr);
    if (w) EXPECT_FALSE(IsWindowVisible(w));
    return w;
  }
  // Starts a further instance with the argument and expects it to end by itself.
  void StartAndExpectItEnds(const std::wstring& argument) {
    LauncherProcess second;
    ASSERT_TRUE(second.Start(install_.exe(), argument));
    DWORD code = 99;
    EXPECT_TRUE(second.WaitForExit(15s, &code)) << "a further start kept running";
    EXPECT_EQ(code, 0u);
  }

  PortableInstall install_;
  LauncherProcess first_;
};

TEST_F(StartupTest, ExitCommandEndsTheLauncher) {
  ASSERT_TRUE(first_.Start(install_.exe()));
  HWND window = first_.WaitForWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsVisibleSoon(window)) << "a plain first start shows the launcher";
  SendCopyData(window, "Exit now");
  DWORD code = 99;
  EXPECT_TRUE(first_.WaitForExit(15s, &code));
  EXPECT_EQ(code, 0u);
}

TEST_F(StartupTest, SecondStartWithoutArgumentsShowsTheRunningLauncherAndEnds) {
  HWND window = StartHidden();
  ASSERT_NE(window, nullptr);
  StartAndExpectItEnds(L"");
  EXPECT_TRUE(IsVisibleSoon(window));
  EXPECT_EQ(CountLauncherWindows(), 1);
}

TEST_F(StartupTest, NeedrestartInAnotherCaseIsForwardedLikeAnyText) {
  HWND window = StartHidden();
  ASSERT_NE(window, nullptr);
  StartAndExpectItEnds(L"Needrestart");
  EXPECT_TRUE(IsVisibleSoon(window)) << "the text has no colon, so it shows the launcher";
  EXPECT_EQ(CountLauncherWindows(), 1);
}

TEST_F(StartupTest, ExitArgumentOfASecondStartEndsTheRunningLauncher) {
  ASSERT_NE(StartHidden(), nullptr);
  StartAndExpectItEnds(L"exit");
  EXPECT_TRUE(first_.WaitForExit(15s));
}

TEST_F(StartupTest, RestartRunsBesideTheClosingInstanceAndTakesOverForwarding) {
  ASSERT_NE(StartHidden(), nullptr);
  LauncherProcess restarted;
  ASSERT_TRUE(restarted.Start(install_.exe(), L"\"needrestart\" start"));
  HWND new_window = restarted.WaitForWindow();
  ASSERT_NE(new_window, nullptr) << "a needrestart start must run despite the mutex";
  EXPECT_FALSE(IsWindowVisible(new_window)) << "restarting a hidden launcher keeps it hidden";

  // The old instance ends as a restart's does; a third start reaches the new one.
  TerminateProcess(first_.handle(), 0);
  ASSERT_TRUE(first_.WaitForExit(10s));
  StartAndExpectItEnds(L"Show");
  EXPECT_TRUE(IsVisibleSoon(new_window));
  SendCopyData(new_window, "exit");
  EXPECT_TRUE(restarted.WaitForExit(15s));
}

TEST_F(StartupTest, CreatesThePortableDataTree) {
  ASSERT_NE(StartHidden(), nullptr);
  for (const wchar_t* sub : {L"", L"Themes\\", L"Data\\", L"Backup\\", L"Shortcuts\\", L"Shortcuts\\Icons\\",
                             L"Shortcuts\\Icons\\Folders\\", L"Shortcuts\\Links\\"}) {
    const std::wstring folder = install_.data_root() + sub;
    const DWORD attrs = GetFileAttributesW(folder.c_str());
    EXPECT_TRUE(attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
        << std::string(folder.begin(), folder.end());
  }
  // The stock icons are in the cache from the first start on.
  EXPECT_TRUE(PumpUntil([&] {
    return GetFileAttributesW((install_.data_root() + L"Shortcuts\\Icons\\Default\\http.png").c_str()) !=
           INVALID_FILE_ATTRIBUTES;
  }));
}

TEST_F(StartupTest, MalformedCopyDataLeavesTheLauncherWorking) {
  HWND window = StartHidden();
  ASSERT_NE(window, nullptr);

  // Texts without a terminator, cut-off UTF-8, a zero in the middle, far too much:
  // none of them may end or hang the launcher.
  SendCopyData(window, "blurover:", /*add_terminator=*/false);
  SendCopyData(window, std::string("\xEF\xBB\xBF\xC3:\xFF", 6));
  SendCopyData(window, "C:\\" + std::string(1024 * 1024, 'x'), /*add_terminator=*/false);
  SendCopyData(window, std::string("options\0exit", 12), /*add_terminator=*/false);
  EXPECT_TRUE(first_.running());
  EXPECT_FALSE(IsWindowVisible(window));

  // No bytes at all is the empty text of a start without arguments: it shows.
  COPYDATASTRUCT empty{};
  SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), SMTO_NORMAL, 5000, nullptr);
  EXPECT_TRUE(IsVisibleSoon(window));
  SendCopyData(window, "exit");
  EXPECT_TRUE(first_.WaitForExit(15s));
}

TEST_F(StartupTest, HandWrittenSettingsAreNormalisedAtExit) {
  // UTF-8 with its mark; defaults and comments go, changed and unknown values stay.
  const std::string written =
      "\xEF\xBB\xBF; my settings\r\n"
      "[root]\r\n"
      "Iconsize = 60\r\n"
      "itemCountEveryRow=8\r\n"
      "BackgroundBlurRadius = 25.5\r\n"
      "EnableHotkey_F12=1\r\n"
      "HideTrayIcon=1\r\n"
      "UnknownKey = kept as is \r\n"
      "\r\n"
      "[Other]\r\n"
      "x=y\r\n";
  ASSERT_TRUE(WriteBytes(install_.settings_file(), written));
  ASSERT_TRUE(first_.Start(install_.exe(), L"start"));
  HWND window = first_.WaitForWindow();
  ASSERT_NE(window, nullptr);
  SendCopyData(window, "exit");
  ASSERT_TRUE(first_.WaitForExit(15s));

  const std::wstring expected =
      L"\uFEFF[root]\r\n"
      L"itemCountEveryRow=8\r\n"
      L"BackgroundBlurRadius=25.5\r\n"
      L"HideTrayIcon=1\r\n"
      L"UnknownKey=kept as is\r\n"
      L"\r\n"
      L"[Other]\r\n"
      L"x=y\r\n"
      L"\r\n";
  const std::string expected_bytes(reinterpret_cast<const char*>(expected.data()), expected.size() * 2);
  EXPECT_EQ(ReadBytes(install_.settings_file()), expected_bytes);
}

}  // namespace
}  // namespace nimbril::testing
