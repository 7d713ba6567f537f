// Typing on the shown launcher: the pages give way to the results, best match
// first, each showing its item's own icon; Enter, Enter starts the first result
// (its program runs, the start is counted, the launcher hides), the search stays
// for the next show, and Esc brings the pages back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "launcher_e2e_fixture_win.h"
#include "support/icon_fixtures_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/start_recorder_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr UINT kToggleMessage = 41056;
constexpr int kIconSize = 60;
// Defaults on 1920 x 1080: margins 100 and 110, seven columns.
constexpr double kResultStep = (1920.0 - 200.0) / 7 - 1;
constexpr double kFirstResultCentreX = 100 + (kResultStep - kIconSize) / 2 + kIconSize / 2.0;
constexpr int kResultCentreY = 110 + 35 / 2 + kIconSize / 2;
constexpr int kPageIconCentreY = 110 + kIconSize / 2;

struct Entry {
  const char* caption;
  const char* file;
  std::uint32_t color;  // straight 0xRRGGBB of its icon
};

constexpr Entry kEntries[] = {
    {"Notepad", "blue", 0x2040E0},
    {"Paint", "red", 0xE02020},
    {"Spain", "green", 0x20C020},
    {"Calculator", "yellow", 0xE0E020},
};

class SearchEndToEnd : public LauncherEndToEnd {
 protected:
  SearchEndToEnd() : recorder_(install_.folder() + L"apps\\", L"red.exe") {}

  void SetUp() override {
    ASSERT_TRUE(recorder_.ok());
    ASSERT_TRUE(CreateDirectoryW(Icons().c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
    int index = 0;
    for (const Entry& e : kEntries) {
      const std::string file = std::string(e.file) + ".exe";
      ASSERT_TRUE(WriteBytes(Icons() + std::wstring(file.begin(), file.end()) + L".png",
                             SolidPng(kIconSize, 0xFF000000u | e.color)));
      // Paint is the start recorder, the others start nothing.
      const std::string path = file == "red.exe" ? Narrow(recorder_.path()) : "C:\\nowhere\\" + file;
      xml += "<item text=\"" + std::string(e.caption) + "\" path=\"" + path + "\" index=\"" +
             std::to_string(index++) + "\"/>";
    }
    ASSERT_TRUE(WriteBytes(install_.items_file(), xml + "</shortcuts>"));
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpFor(1500ms);  // the appear effect and the icons
  }

  static bool Near(std::uint32_t shown, std::uint32_t want) { return MaxChannelDiff(shown, want) <= 40; }
  static std::uint32_t ResultColor(const ScreenCapture& shot, int index) {
    return shot.At(static_cast<int>(kFirstResultCentreX + index * kResultStep), kResultCentreY);
  }
  static std::uint32_t PageIconColor(const ScreenCapture& shot, int slot) {
    return shot.At(100 + slot * 277 + kIconSize / 2, kPageIconCentreY);
  }
  // Paint, Spain, Notepad for "pa": by where "pa" begins in the caption.
  static bool ShowsPaResults(const ScreenCapture& shot) {
    return Near(ResultColor(shot, 0), 0xE02020) && Near(ResultColor(shot, 1), 0x20C020) &&
           Near(ResultColor(shot, 2), 0x2040E0);
  }
  // The page's icons in this order of entries.
  static bool ShowsPages(const ScreenCapture& shot, const std::vector<int>& order = {0, 1, 2, 3}) {
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
      if (!Near(PageIconColor(shot, static_cast<int>(slot)), kEntries[order[slot]].color)) return false;
    }
    return true;
  }
  // Types "pa" until its results show (Wine can drop the first keys while it
  // activates the window).
  static bool TypePa() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      SendKeys({'P'});
      SendKeys({'A'});
      if (PumpUntil([] { return ShowsPaResults(ScreenCapture()); }, 3s)) return true;
      SendKeys({VK_ESCAPE});
      PumpFor(500ms);
    }
    return false;
  }
  Recorder recorder_;

  bool Counted(const std::string& line) const {
    return ReadBytes(install_.data_root() + L"Data\\au.ini").find(Utf16Le(line)) != std::string::npos;
  }
};

TEST_F(SearchEndToEnd, TypingShowsTheResultsInOrderAndEscBringsThePagesBack) {
  ASSERT_TRUE(PumpUntil([] { return ShowsPages(ScreenCapture()); }, 10s)) << "the icons never showed";
  const bool found = TypePa();
  const ScreenCapture results;
  results.SaveBmp(ThisProgramFolder() + L"search_e2e_results.bmp");
  ASSERT_TRUE(found) << "typing \"pa\" did not show Paint, Spain, Notepad";
  EXPECT_FALSE(Near(ResultColor(results, 3), 0xE0E020)) << "Calculator does not match \"pa\"";

  // One more letter: Notepad leaves the third place. The time until the screen
  // shows it (screen captures included) is printed as an indication only.
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
  };
  const auto capture_start = Clock::now();
  (void)ScreenCapture();
  const long long capture_ms = since(capture_start);
  const auto typed = Clock::now();
  SendKeys({'I'});
  if (PumpUntil([] { return !Near(ResultColor(ScreenCapture(), 2), 0x2040E0); }, 3s)) {
    std::printf("keystroke to a frame showing the new results: %lld ms; one screen capture: %lld ms\n",
                since(typed), capture_ms);
  }
  SendKeys({VK_BACK});
  ASSERT_TRUE(PumpUntil([] { return ShowsPaResults(ScreenCapture()); }, 3s)) << "Backspace did not search again";

  // Enter selects the first result, the second starts it: the program runs, the
  // start is counted, and the launcher hides after the click effect.
  SendKeys({VK_RETURN});
  EXPECT_TRUE(recorder_.StaysSilent(500)) << "the first Enter started something";
  EXPECT_TRUE(IsWindowVisible(window_));
  SendKeys({VK_RETURN});
  EXPECT_TRUE(recorder_.WaitForRecord().has_value()) << "Enter on Paint started nothing";
  EXPECT_TRUE(PumpUntil([&] { return Counted(Narrow(recorder_.path()) + "=1\r\n"); }, 5s))
      << "Paint was not counted";
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 5s)) << "the launcher stayed";
  // The started program may still take the focus as it comes up, which would
  // hide the launcher again: let it settle first.
  PumpFor(2000ms);

  // Shown again: the same results.
  PostMessageW(window_, kToggleMessage, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 5s));
  SetForegroundWindow(window_);
  EXPECT_TRUE(PumpUntil([] { return ShowsPaResults(ScreenCapture()); }, 5s))
      << "the search did not stay over a hide";

  // Esc empties the box and the pages come back, Paint first now that it was used.
  SendKeys({VK_ESCAPE});
  EXPECT_TRUE(PumpUntil([] { return ShowsPages(ScreenCapture(), {1, 0, 2, 3}); }, 5s)) << "Esc left the results";
  EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(SearchEndToEnd, ARightClickOnAResultOpensTheIconMenuForItsItem) {
  ASSERT_TRUE(PumpUntil([] { return ShowsPages(ScreenCapture()); }, 10s)) << "the icons never showed";
  ASSERT_TRUE(TypePa()) << "typing \"pa\" did not show Paint, Spain, Notepad";
  // Spain, the second result: its Delete asks about Spain and removes it alone.
  const int x = static_cast<int>(kFirstResultCentreX + kResultStep);
  bool shown = false;
  for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
    RightClick(x, kResultCentreY);
    shown = PumpUntil(&PopupMenuShows, 2s);
  }
  ASSERT_TRUE(shown) << "no icon menu over the result";
  PumpFor(300ms);
  PressKey('D');  // "&Delete"
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = FindWindowOfProcess(L"#32770", launcher_.id())) && IsWindowVisible(box); },
                        5s))
      << "no question before deleting";
  EXPECT_NE(StaticTexts(box).find(L"\"Spain\""), std::wstring::npos) << Narrow(StaticTexts(box));
  SetForegroundWindow(box);
  PumpFor(200ms);
  PressKey(VK_RETURN);
  if (!PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 2s)) PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return ReadBytes(install_.items_file()).find("Spain") == std::string::npos; }, 5s));
  const std::string items = ReadBytes(install_.items_file());
  for (const char* kept : {"Notepad", "Paint", "Calculator"}) EXPECT_NE(items.find(kept), std::string::npos) << kept;
  // The results follow at once: Spain's green gives way.
  EXPECT_TRUE(PumpUntil([] { return !Near(ResultColor(ScreenCapture(), 1), 0x20C020); }, 5s));
}

}  // namespace
}  // namespace nimbril::testing
