// Clicks on icons as a user gives them: each start is counted in au.ini under the
// item's exact path, the most used shortcuts move to the front of the page, the
// launcher hides after a click unless Ctrl is held or it sits on the desktop, and
// counts and order survive a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"
#include "view/launcher_commands.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kFirstIconCentreX = 130;  // left margin 100 + half of the 60 px icon
constexpr int kIconCentreY = 140;       // top margin 110 + half of the icon
constexpr int kColumnStep = 277;

// Paths that start nothing: the clicks are about counting and arranging.
const std::wstring kPathX = L"C:\\nimbril-e2e\\X.exe";
const std::wstring kPathA = L"C:\\nimbril-e2e\\\u65E5\u672C\\A.exe";
const std::wstring kPathB = L"C:\\nimbril-e2e\\B.exe?q=1";

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    const auto u = static_cast<unsigned>(c);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

std::string Utf16Bytes(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return out;
}

std::string ItemElement(const std::string& text, const std::wstring& path, int index) {
  return "<item text=\"" + text + "\" path=\"" + Utf8(path) + "\" index=\"" + std::to_string(index) + "\"/>";
}

// The slot the items file gives the item with this caption (0 when it names none).
int StoredIndex(const std::string& xml, const std::string& text) {
  const std::size_t at = xml.find("text=\"" + text + "\"");
  if (at == std::string::npos) return -1;
  const std::size_t begin = xml.rfind('<', at);
  const std::size_t end = xml.find('>', at);
  const std::string element = xml.substr(begin, end - begin);
  const std::size_t index = element.find("index=\"");
  return index == std::string::npos ? 0 : std::stoi(element.substr(index + 7));
}

// A click, with Ctrl held when asked, as one batch of input that also moves the
// pointer there: separate calls let Wine drop the move or the key between them.
void ClickIcon(int x, int y, bool ctrl) {
  MoveMouse(x, y);
  PumpFor(100ms);
  std::vector<INPUT> inputs;
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs.push_back(move);
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = VK_CONTROL;
  if (ctrl) inputs.push_back(key);
  INPUT button{};
  button.type = INPUT_MOUSE;
  button.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs.push_back(button);
  button.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  inputs.push_back(button);
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  if (ctrl) inputs.push_back(key);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class UsageEndToEnd : public LauncherEndToEnd {
 protected:
  std::wstring UsageFile() const { return install_.data_root() + L"Data\\au.ini"; }
  std::string ItemsXml() const { return ReadBytes(install_.items_file()); }
  bool HasCount(const std::wstring& path, int count) const {
    return ReadBytes(UsageFile()).find(Utf16Bytes(path + L"=" + std::to_wstring(count) + L"\r\n")) !=
           std::string::npos;
  }

  void WriteItems(int x, int a, int b) {
    ASSERT_TRUE(WriteBytes(install_.items_file(),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>" + ItemElement("X", kPathX, x) +
                               ItemElement("A", kPathA, a) + ItemElement("B", kPathB, b) + "</shortcuts>"));
  }

  void StartReady() {
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpFor(1200ms);  // the appear effect
  }

  // Clicks the icon in the slot until the start is counted: Wine on a virtual X
  // server now and then drops a click, and a dropped one counts nothing.
  void ClickSlotUntilCounted(int slot, const std::wstring& path, int count, bool ctrl = false) {
    bool counted = false;
    for (int attempt = 0; attempt < 3 && !counted; ++attempt) {
      ClickIcon(kFirstIconCentreX + slot * kColumnStep, kIconCentreY, ctrl);
      counted = PumpUntil([&] { return HasCount(path, count); }, 3s);
    }
    ASSERT_TRUE(counted) << "no count of " << count << " in au.ini";
  }

  void ShowAgain() {
    SendCopyData(window_, "Show");
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 5s));
    SetForegroundWindow(window_);
    PumpFor(1000ms);
  }
};

TEST_F(UsageEndToEnd, ClicksCountAndPutTheMostUsedFirstAndTheLauncherHidesAfterEach) {
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());

  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(1, kPathA, 1));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 5s)) << "the click did not hide";
  EXPECT_TRUE(PumpUntil([&] { return StoredIndex(ItemsXml(), "A") == 0; }, 5s));
  EXPECT_EQ(StoredIndex(ItemsXml(), "X"), 1);

  ASSERT_NO_FATAL_FAILURE(ShowAgain());
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(0, kPathA, 2));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 5s));

  ASSERT_NO_FATAL_FAILURE(ShowAgain());
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(2, kPathB, 1));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 5s));
  EXPECT_TRUE(PumpUntil([&] { return StoredIndex(ItemsXml(), "B") == 1; }, 5s));
  const std::string xml = ItemsXml();
  EXPECT_EQ(StoredIndex(xml, "A"), 0);
  EXPECT_EQ(StoredIndex(xml, "B"), 1);
  EXPECT_EQ(StoredIndex(xml, "X"), 2);
  // Exact UTF-16 keys, the "=" of the web-style path included.
  EXPECT_TRUE(HasCount(kPathA, 2));
  EXPECT_TRUE(HasCount(kPathB, 1));
  EXPECT_EQ(ReadBytes(UsageFile()).substr(0, 2), "\xFF\xFE");
}

TEST_F(UsageEndToEnd, CtrlKeepsTheLauncherShown) {
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(1, kPathA, 1, /*ctrl=*/true));
  PumpFor(1500ms);  // well past the click effect's hide delay
  EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(UsageEndToEnd, DeskModeKeepsTheLauncherShown) {
  ASSERT_TRUE(WriteBytes(install_.settings_file(), "\xFF\xFE" + Utf16Le("[Root]\r\nIsDeskMode=1\r\n\r\n")));
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(1, kPathA, 1));
  PumpFor(1500ms);
  EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(UsageEndToEnd, CountsAndOrderSurviveARestart) {
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(2, kPathB, 1));
  ASSERT_TRUE(PumpUntil([&] { return StoredIndex(ItemsXml(), "B") == 0; }, 5s));
  SendCopyData(window_, "exit");
  ASSERT_TRUE(launcher_.WaitForExit(10s));
  window_ = nullptr;

  // The arrangement is put back by hand; the next start orders by the counts it reads.
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());
  EXPECT_TRUE(PumpUntil([&] { return StoredIndex(ItemsXml(), "B") == 0; }, 5s));
  EXPECT_EQ(StoredIndex(ItemsXml(), "X"), 1);
  ASSERT_NO_FATAL_FAILURE(ClickSlotUntilCounted(0, kPathB, 2));
}

TEST_F(UsageEndToEnd, SwitchingArrangingByUsageOnSavesItAndArrangesThePage) {
  ASSERT_TRUE(WriteBytes(install_.settings_file(),
                         "\xFF\xFE" + Utf16Le("[Root]\r\nAutoArrangeIconsByUsage=0\r\n\r\n")));
  CreateDirectoryW((install_.data_root() + L"Data").c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(UsageFile(), "\xFF\xFE" + Utf16Bytes(L"[date]\r\nlast=46000\r\n\r\n[apps]\r\n" + kPathB +
                                                             L"=3\r\n\r\n")));
  ASSERT_NO_FATAL_FAILURE(WriteItems(0, 1, 2));
  ASSERT_NO_FATAL_FAILURE(StartReady());
  PumpFor(500ms);
  EXPECT_EQ(StoredIndex(ItemsXml(), "B"), 2) << "arranged by usage while switched off";

  // The menu command "Auto Arrange Icons By Usage".
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdAutoArrangeIconsByUsage, 0), 0);
  EXPECT_TRUE(PumpUntil([&] { return StoredIndex(ItemsXml(), "B") == 0; }, 5s));
  // Saved at once (on is the default, which leaves the file at the next start).
  EXPECT_TRUE(PumpUntil(
      [&] { return ReadBytes(install_.settings_file()).find(Utf16Le("AutoArrangeIconsByUsage=0")) == std::string::npos; },
      5s));
}

}  // namespace
}  // namespace nimbril::testing
