// Starting items as a user does: a click on an icon starts its program with the
// stored arguments in its own folder and hides the launcher; the use is counted;
// a shut-down item asks first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "launch/execute_item_win.h"
#include "support/start_recorder_win.h"
#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Slot 0 and slot 1 of page 0 on the 1920 x 1080 desktop.
constexpr int kSlot0X = 130;
// One column step right of slot 0, so x = 407 falls on the item with index 1.
constexpr int kSlot1X = 130 + 277;
constexpr int kIconY = 140;

// Escapes text for a double-quoted XML attribute, so an apostrophe can stay as it is. It goes byte
// by byte over UTF-8, which is sound because the bytes of a multi-byte character are all 0x80 or
// above and match none of the cases. For example, "two words" with its quotes becomes &quot;two
// words&quot;.
std::string XmlText(const std::wstring& text) {
  std::string out;
  for (char c : WideToUtf8(text)) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string ItemXml(const std::wstring& text, const std::wstring& path, const std::wstring& arguments, int index) {
  return "<item text=\"" + XmlText(text) + "\" path=\"" + XmlText(path) + "\" arguments=\"" + XmlText(arguments) +
         "\" page=\"0\" index=\"" + std::to_string(index) + "\"/>";
}

class LaunchEndToEnd : public LauncherEndToEnd {
 protected:
  // The items file is written before the start, so the launcher finds these items when it loads. A
  // failed ASSERT here leaves only this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void ShowWith(const std::string& items) {
    ASSERT_TRUE(WriteBytes(install_.items_file(),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>" + items + "</shortcuts>"));
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpFor(1500ms);  // the appear effect
  }
};

TEST_F(LaunchEndToEnd, ClickStartsTheItemWithItsArgumentsInItsFolderHidesAndCounts) {
  const std::wstring folder = install_.folder() + L"Start Ünïcødé 日本 dir\\";
  Recorder recorder(folder);
  ASSERT_TRUE(recorder.ok());
  const std::wstring arguments = L"--e2e \"two words\" 日本";
  ASSERT_NO_FATAL_FAILURE(ShowWith(ItemXml(L"Recorder", recorder.path(), arguments, 0)));

  // The pointer moves and settles before the clock is read, so this wait stays out of the measured
  // time.
  MoveMouse(kSlot0X, kIconY);
  PumpFor(200ms);
  LARGE_INTEGER clicked{};
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // Read just before the click. The performance counter is system-wide, so the started program's
  // reading can be subtracted from this one: at 10,000,000 ticks a second, 2,500,000 ticks are 250
  // ms.
  QueryPerformanceCounter(&clicked);
  ClickAt(kSlot0X, kIconY);
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record) << "the click started nothing";
  // An indication for the benchmark table, never a pass mark.
  const double click_to_start_ms =
      1000.0 * static_cast<double>(record->started_qpc - clicked.QuadPart) / static_cast<double>(frequency.QuadPart);
  RecordProperty("click_to_program_start_ms", std::to_string(click_to_start_ms));
  // The quotes in the stored string group words and are then dropped, so one string arrives as
  // three arguments.
  EXPECT_EQ(record->args, (std::vector<std::wstring>{L"--e2e", L"two words", L"日本"}));
  // The working directory is reported without the trailing backslash that folder ends in.
  EXPECT_EQ(record->cwd, folder.substr(0, folder.size() - 1));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 10s)) << "the launcher stayed";

  const std::string au = ReadBytes(install_.data_root() + L"Data\\au.ini");
  // Also guards the substr(2) below, which would throw on a shorter file.
  ASSERT_GE(au.size(), 2u);
  EXPECT_EQ(au.substr(0, 2), std::string("\xFF\xFE", 2));
  const std::wstring text = Utf16BytesToWide(au.substr(2), /*big_endian=*/false);
  // The line end is part of the search, so a count such as 10 does not pass for 1.
  EXPECT_NE(text.find(recorder.path() + L"=1\r\n"), std::wstring::npos) << WideToUtf8(text);

  // The baseline of the indication: the same program started by the shell from here.
  Recorder direct(install_.folder() + L"direct\\");
  ASSERT_TRUE(direct.ok());
  LARGE_INTEGER asked{};
  QueryPerformanceCounter(&asked);
  ASSERT_TRUE(ShellStartNow(ShellStart{L"", direct.path(), L"", L"", SW_SHOWNORMAL}));
  const std::optional<StartRecord> direct_record = direct.WaitForRecord();
  ASSERT_TRUE(direct_record);
  const double direct_ms = 1000.0 * static_cast<double>(direct_record->started_qpc - asked.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
  std::printf("click to program start: %.1f ms; shell start alone: %.1f ms\n", click_to_start_ms, direct_ms);
}

TEST_F(LaunchEndToEnd, ShutdownAsksInABoxTitledNimbrilAndCancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(ShowWith(ItemXml(L"Other", L"C:\\windows\\notepad.exe", L"", 0) +
                                   ItemXml(L"Shutdown", L"Shutdown", L"", 1)));
  Click(kSlot1X, kIconY);
  HWND box = nullptr;
  // The lambda refreshes box on each poll, and a box that exists but is still hidden does not end
  // the wait.
  ASSERT_TRUE(PumpUntil([&] { return (box = FindWindowOfProcess(L"#32770", launcher_.id())) && IsWindowVisible(box); },
                        10s))
      << "no question";
  wchar_t title[64] = {};
  GetWindowTextW(box, title, 64);
  EXPECT_STREQ(title, L"Nimbril");
  SendMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5s));
  // Leaves time for a wrongly started exit to take effect before the process is checked.
  PumpFor(1s);
  EXPECT_TRUE(launcher_.running());
}

}  // namespace
}  // namespace nimbril::testing
