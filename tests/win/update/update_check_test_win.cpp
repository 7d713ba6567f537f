// The launcher's update check end to end: a portable launcher asks the local HTTPS
// server, answers with its boxes, and opens what it offers through the shell, where
// the recorder stands in for the browser and for a user's updater.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/launcher_settings.h"
#include "base/text.h"
#include "local_server_win.h"
#include "support/launcher_process_win.h"
#include "support/test_support_win.h"
#include "view/launcher_commands.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The tests compare the whole box text, so the missing space after the comma matters.
constexpr wchar_t kOfferText[] = L"New version was released,update online now?";
constexpr wchar_t kNewestText[] = L"Already the newest version.";
// How long a check that should show nothing is given to show something.
constexpr auto kQuietPeriod = 4s;

// The two leading bytes are the UTF-16 little-endian byte order mark.
std::string Utf16LeWithMark(const std::wstring& text) {
  return "\xFF\xFE" + WideToUtf16LeBytes(text);
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // A skip or failed assertion here keeps the test body from running, but TearDown still runs.
  // browser_ is set up before StartWith launches anything, because a process receives its
  // environment when it is created.
  void SetUp() override {
    server_ = FindLocalServer();
    if (!server_) GTEST_SKIP() << "no local HTTPS server (run through CTest)";
    ca_.emplace(*server_);
    ASSERT_TRUE(ca_->ok());
    browser_.emplace(recorder(), log());
  }
  // window_ is null when the launcher never started or when a test has already closed it; tests
  // that send "exit" themselves reset it so that no second one goes to a dead window.
  void TearDown() override {
    if (window_) SendCopyData(window_, "exit");
    launcher_.WaitForExit(10s);
  }

  std::wstring recorder() const { return ThisProgramFolder() + L"open_recorder.exe"; }
  std::wstring log() const { return scratch_.path() + L"opened.log"; }
  std::string Opened() const { return ReadBytes(log()); }

  // Starts the launcher hidden ("start") with these settings under [Root].
  void StartWith(const std::wstring& update_server, bool auto_check) {
    const std::wstring settings = L"[Root]\r\nUpdateServer=" + update_server + L"\r\nAutoCheckNewVersion=" +
                                  (auto_check ? L"1" : L"0") + L"\r\nAutoStart=0\r\n";
    // The settings file must be complete before the launcher starts, since the server address and
    // the automatic check are given to it only this way.
    ASSERT_TRUE(WriteBytes(install_.settings_file(), Utf16LeWithMark(settings)));
    ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
  }
  // What the tray's "Online Update" sends.
  void RequestCheck() { PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdOnlineUpdate, 0), 0); }

  // Returns null if no dialog of the launcher is there at the last poll. A dialog whose text is
  // still empty at the timeout is returned all the same, so tests expecting silence fail on it
  // too.
  HWND WaitForBox(std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    // A box counts once its text is in place.
    PumpUntil([&] {
      box = FindWindowOfProcess(L"#32770", launcher_.id());
      return box != nullptr && !BoxText(box).empty();
    }, timeout);
    return box;
  }
  static std::wstring BoxText(HWND box) {
    wchar_t text[512] = {};
    // The limit of 511 includes the terminator, so at most 510 characters come back; without such
    // a control the text stays empty.
    GetDlgItemTextW(box, 0xFFFF, text, 511);
    return text;
  }
  // Posts what a click on the button would send to the box and returns at once, so callers wait
  // separately for the effect.
  static void Press(HWND box, int button) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }
  // The log counts as ready only once "folder=" is in it; other content alone is not enough.
  bool OpenedSoon() {
    return PumpUntil([&] { return Opened().find("folder=") != std::string::npos; }, 15s);
  }

  // Members are destroyed in reverse order, and the order here relies on that: launcher_ goes
  // before the install_ it runs from, browser_ before the scratch_ folder holding its log, and ca_
  // after all of them.
  std::optional<LocalServer> server_;
  std::optional<TrustedTestCa> ca_;
  TempDir scratch_;
  std::optional<RecordedBrowser> browser_;
  PortableInstall install_;
  LauncherProcess launcher_;
  HWND window_ = nullptr;
};

TEST_F(UpdateCheckTest, ANewerVersionOpensTheAddressItNamesOnOk) {
  StartWith(server_->Server(L"newer"), /*auto_check=*/false);
  RequestCheck();
  const HWND box = WaitForBox(20s);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), kOfferText);
  Press(box, IDOK);
  ASSERT_TRUE(OpenedSoon());
  const std::string address =
      "https://localhost:" + std::to_string(server_->https_port) + "/download/nimbril-9.0?from-app";
  // Searching with the quotes included proves that the address was passed on whole, with its query
  // and with nothing added.
  EXPECT_NE(Opened().find("\"" + address + "\""), std::string::npos) << Opened();
}

TEST_F(UpdateCheckTest, CancelOpensNothing) {
  StartWith(server_->Server(L"newer"), /*auto_check=*/false);
  RequestCheck();
  const HWND box = WaitForBox(20s);
  ASSERT_NE(box, nullptr);
  Press(box, IDCANCEL);
  // Opening happens in another process, so an empty log means something only after a wait.
  PumpFor(kQuietPeriod);
  EXPECT_EQ(Opened(), "");
  EXPECT_TRUE(launcher_.running());
}

TEST_F(UpdateCheckTest, WithoutAnAddressTheUsersUpdaterStartsInItsFolder) {
  ASSERT_TRUE(CreateDirectoryW((install_.folder() + L"Update").c_str(), nullptr));
  // The recorder itself plays the user's updater under the name update.EXE, so starting it leaves
  // a log entry with its name and folder.
  ASSERT_TRUE(CopyFileW(recorder().c_str(), (install_.folder() + L"Update\\update.EXE").c_str(), FALSE));
  StartWith(server_->Server(L"noaddress"), /*auto_check=*/false);
  RequestCheck();
  const HWND box = WaitForBox(20s);
  ASSERT_NE(box, nullptr);
  Press(box, IDOK);
  ASSERT_TRUE(OpenedSoon());
  const std::string folder = WideToUtf8(install_.folder() + L"Update");
  EXPECT_NE(Opened().find("update.EXE"), std::string::npos) << Opened();
  // Letter case is ignored because Windows paths that differ only in case name the same folder.
  EXPECT_TRUE(ContainsNoCase(Utf8ToWide(Opened()), Utf8ToWide("folder=" + folder))) << Opened();
}

TEST_F(UpdateCheckTest, WithoutAnAddressOrUpdaterTheHomePageOpens) {
  // An http:// address counts as none.
  StartWith(server_->Server(L"plainhttp"), /*auto_check=*/false);
  RequestCheck();
  const HWND box = WaitForBox(20s);
  ASSERT_NE(box, nullptr);
  Press(box, IDOK);
  ASSERT_TRUE(OpenedSoon());
  EXPECT_NE(Opened().find("https://nimbril.invalid/"), std::string::npos) << Opened();
  // The refused address must not be opened in addition to the home page, which the previous check
  // alone would not notice.
  EXPECT_EQ(Opened().find("http://localhost"), std::string::npos) << Opened();
}

TEST_F(UpdateCheckTest, TheAutomaticCheckOffersANewerVersionToo) {
  // RequestCheck is not called here, so the box can only come from the automatic check.
  StartWith(server_->Server(L"newer"), /*auto_check=*/true);
  const HWND box = WaitForBox(20s);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), kOfferText);
  Press(box, IDCANCEL);
}

TEST_F(UpdateCheckTest, AnEqualOrOlderVersionIsToldOnlyToTheUser) {
  for (const wchar_t* update_case : {L"same", L"older"}) {
    SCOPED_TRACE(WideToUtf8(update_case));
    StartWith(server_->Server(update_case), /*auto_check=*/true);
    const std::string asked = "/" + WideToUtf8(update_case) + "/update/checkupdate.txt";
    // The quiet period starts only after the server has seen the request. Without this wait,
    // silence could simply mean that the check had not run yet.
    ASSERT_TRUE(PumpUntil([&] { return server_->Requests().find(asked) != std::string::npos; }, 20s))
        << "the automatic check never came";
    EXPECT_EQ(WaitForBox(kQuietPeriod), nullptr) << "the automatic check told the user";

    RequestCheck();
    const HWND box = WaitForBox(20s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), kNewestText);
    Press(box, IDOK);
    // The box has to be gone before "exit" is sent, so that the launcher is not asked to close
    // with a dialog still open.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5s));
    SendCopyData(window_, "exit");
    ASSERT_TRUE(launcher_.WaitForExit(15s));
    window_ = nullptr;
  }
  EXPECT_EQ(Opened(), "");
}

TEST_F(UpdateCheckTest, AnswersThatAreNoUpdateTextShowNothing) {
  struct Case {
    const wchar_t* update_case;
    bool trusted;
  };
  // The untrusted "newer" case asks for the same update that is offered elsewhere over the trusted
  // port, so here the certificate alone accounts for the silence.
  const Case cases[] = {
      {L"notfound", true}, {L"bare", true}, {L"huge", true}, {L"newer", false}, {L"redirect", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.update_case) + (c.trusted ? "" : " (untrusted)"));
    StartWith(server_->Server(c.update_case, c.trusted), /*auto_check=*/false);
    RequestCheck();
    EXPECT_EQ(WaitForBox(kQuietPeriod), nullptr);
    SendCopyData(window_, "exit");
    ASSERT_TRUE(launcher_.WaitForExit(15s));
    window_ = nullptr;
  }
  EXPECT_EQ(Opened(), "");
}

TEST_F(UpdateCheckTest, ASilentServerNeverHoldsTheLauncherUp) {
  StartWith(server_->Server(L"silent"), /*auto_check=*/true);
  RequestCheck();
  ASSERT_TRUE(PumpUntil([&] {
    return server_->Requests().find("/silent/update/checkupdate.txt") != std::string::npos;
  }, 20s));
  DWORD_PTR answer = 0;
  // WM_NULL does nothing, but it is answered only when the window's thread handles messages; a
  // result of 0 means that it failed or took over 5 seconds.
  EXPECT_NE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer), 0);
  SendCopyData(window_, "exit");
  // The 10 seconds are shorter than the server's 20 seconds of silence, so an exit that waits for
  // the answer fails here.
  EXPECT_TRUE(launcher_.WaitForExit(10s)) << "exit waited for the download";
  window_ = nullptr;
}

// Figures, not a test (run with --gtest_also_run_disabled_tests): the launcher's
// message round trip while idle and while a check waits on a silent server.
TEST_F(UpdateCheckTest, DISABLED_RoundTripWhileACheckWaits) {
  const auto round_trips = [&](const char* what) {
    std::vector<double> micros;
    for (int i = 0; i < 200; ++i) {
      LARGE_INTEGER start, end, frequency;
      QueryPerformanceFrequency(&frequency);
      QueryPerformanceCounter(&start);
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
      QueryPerformanceCounter(&end);
      // Ticks become microseconds: 50 ticks at 10,000,000 per second give 5.
      micros.push_back(1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart);
      Sleep(5);
    }
    std::sort(micros.begin(), micros.end());
    // With 200 sorted samples the median is element 100 and the 90th percentile element 180.
    std::printf("%s: median %.0f us, 90th %.0f us, max %.0f us\n", what, micros[micros.size() / 2],
                micros[micros.size() * 9 / 10], micros.back());
  };
  StartWith(server_->Server(L"silent"), /*auto_check=*/false);
  // Lets the launcher settle, so that start-up work does not count as idle time.
  PumpFor(3s);
  round_trips("idle");
  RequestCheck();
  RequestCheck();
  ASSERT_TRUE(PumpUntil([&] {
    return server_->Requests().find("/silent/update/checkupdate.txt") != std::string::npos;
  }, 20s));
  round_trips("two checks waiting");
}

TEST_F(UpdateCheckTest, NoRequestAtAllWhenTheAutomaticCheckIsOff) {
  StartWith(server_->Server(L"autooff"), /*auto_check=*/false);
  PumpFor(kQuietPeriod);
  // No other test here uses the "autooff" case, so requests logged by them cannot match.
  EXPECT_EQ(server_->Requests().find("/autooff/"), std::string::npos);
}

}  // namespace
}  // namespace nimbril::testing
