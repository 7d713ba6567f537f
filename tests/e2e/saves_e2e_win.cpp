#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "launcher_e2e_fixture_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// A folder without its GUID: loading gives it one, and the load then saves.
constexpr char kFolderWithoutGuid[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
    "\t<item text=\"Tools\" isFolder=\"true\"/>\r\n</shortcuts>\r\n";

constexpr UINT kToggleMessage = 41056;

bool HasFolderGuid(const std::string& xml) { return xml.find("folderGUID=\"{") != std::string::npos; }

class SavesEndToEnd : public LauncherEndToEnd {
 protected:
  std::wstring items_file() const { return install_.items_file(); }

  void StartHidden() {
    ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
  }

  void ExitAndWait() {
    SendCopyData(window_, "exit");
    window_ = nullptr;
    ASSERT_TRUE(launcher_.WaitForExit(15s));
  }

  // The launcher's message box, if one is up.
  HWND MessageBoxOfLauncher() const { return FindWindowOfProcess(L"#32770", launcher_.id()); }
};

// The ways out that must save: the "exit" command and the end of the session.
struct ExitRoute {
  const char* name;
  void (*leave)(HWND window);
};

const ExitRoute kExitRoutes[] = {
    {"ExitCommand", [](HWND window) { SendCopyData(window, "exit"); }},
    {"SessionEnd",
     [](HWND window) {
       SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, nullptr);
     }},
};

void PrintTo(const ExitRoute& route, std::ostream* os) { *os << route.name; }

class SavesAtExit : public SavesEndToEnd, public ::testing::WithParamInterface<ExitRoute> {};

TEST_P(SavesAtExit, AChangeWhoseEarlierSaveFailedIsSaved) {
  ASSERT_TRUE(WriteBytes(items_file(), kFolderWithoutGuid));
  {
    // Readable, but not replaceable while held: every save of this run fails.
    UniqueFile lock(CreateFileW(items_file().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr));
    ASSERT_TRUE(lock);
    StartHidden();
    PumpFor(5000ms);  // the load, its layout and the icon tasks all try to save
    ASSERT_EQ(ReadBytes(items_file()), kFolderWithoutGuid);
  }
  GetParam().leave(window_);
  window_ = nullptr;
  ASSERT_TRUE(launcher_.WaitForExit(15s));
  EXPECT_TRUE(HasFolderGuid(ReadBytes(items_file()))) << ReadBytes(items_file());
}

INSTANTIATE_TEST_SUITE_P(Routes, SavesAtExit, ::testing::ValuesIn(kExitRoutes),
                         [](const ::testing::TestParamInfo<ExitRoute>& info) { return std::string(info.param.name); });

TEST_F(SavesEndToEnd, AnItemsFileLockedAtStartIsLoadedWhenTheLauncherIsShown) {
  ASSERT_TRUE(WriteBytes(items_file(), kFolderWithoutGuid));
  {
    // A sync client holds the file while the launcher starts at logon.
    UniqueFile lock(CreateFileW(items_file().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    StartHidden();
    PumpFor(2000ms);
  }
  EXPECT_EQ(ReadBytes(items_file()), kFolderWithoutGuid) << "an unread file is never written";
  SendCopyData(window_, "Show");
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
  EXPECT_EQ(MessageBoxOfLauncher(), nullptr) << "nothing to tell once the file could be read";
  // Loaded now: the folder got its GUID and the load saved the file.
  EXPECT_TRUE(PumpUntil([&] { return HasFolderGuid(ReadBytes(items_file())); }, 10s)) << ReadBytes(items_file());
  EXPECT_NE(ReadBytes(items_file()).find("text=\"Tools\""), std::string::npos);
  ExitAndWait();
}

TEST_F(SavesEndToEnd, AFileStillLockedWhenShownIsToldOnceAndLeftAlone) {
  ASSERT_TRUE(WriteBytes(items_file(), kFolderWithoutGuid));
  UniqueFile lock(CreateFileW(items_file().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock);
  StartHidden();
  PumpFor(2000ms);  // the start finished
  // A second start asking to show gets its answer at once; the box follows.
  SendCopyData(window_, "Show");
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = MessageBoxOfLauncher()) != nullptr; }, 10s));
  std::wstring text;
  PumpUntil([&] { return (text = StaticTexts(box)).find(L"items.xml") != std::wstring::npos; }, 5s);
  EXPECT_NE(text.find(L"could not be read"), std::wstring::npos) << Narrow(text);
  EXPECT_NE(text.find(L"items.xml"), std::wstring::npos) << Narrow(text);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));

  // Hidden and shown again: not told a second time.
  PumpFor(1500ms);  // the appear effect ran its course
  PostMessageW(window_, kToggleMessage, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 10s));
  SendCopyData(window_, "Show");
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
  PumpFor(1000ms);
  EXPECT_EQ(MessageBoxOfLauncher(), nullptr);
  lock.reset();
  ExitAndWait();
  EXPECT_EQ(ReadBytes(items_file()), kFolderWithoutGuid);
}

}  // namespace
}  // namespace nimbril::testing
