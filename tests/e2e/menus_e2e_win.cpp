// The right-click menus as a user meets them: a right click on the background opens
// the main menu at the pointer, a right click on an icon the icon menu; their rows
// are chosen with the keyboard, as the menus' own letters and arrows allow.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "launcher_e2e_fixture_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The first slot's icon at 1920 x 1080 with the default grid, and a point of the
// empty background below the icons.
constexpr int kIconCentreX = 130;
constexpr int kIconCentreY = 140;
constexpr int kBackgroundX = 960;
constexpr int kBackgroundY = 900;
// In Wine's virtual desktop the notification area shows our icon here.
constexpr int kTrayIconX = 1910;
constexpr int kTrayIconY = 1070;

// Both items sit on page 0 in slots 0 and 1, so the first free slot is index 2. The tests that add
// items count on that number.
constexpr char kTwoItems[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>"
    "<item text=\"App 0\" path=\"C:\\nimbril-e2e\\App0.exe\" page=\"0\" index=\"0\"/>"
    "<item text=\"App 1\" path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"1\"/>"
    "</shortcuts>";


// The running programs started from nimbril.exe, any copy.
int LauncherProcessCount() {
  // The snapshot is a fixed copy of the process list, so programs that start or end during the
  // walk do not change the count.
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  // This call reports failure with INVALID_HANDLE_VALUE, not null. Returning -1 keeps a failed
  // snapshot from passing as a real count in the tests that expect 1.
  if (snapshot.get() == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the caller has filled in the structure's size.
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    // szExeFile holds the bare file name without a folder, which is why copies from other folders
    // count too. Upper and lower case are treated alike.
    if (lstrcmpiW(entry.szExeFile, L"nimbril.exe") == 0) ++count;
  }
  return count;
}

class MenusEndToEnd : public LauncherEndToEnd {
 protected:
  // Writes the items file before the launcher starts, so the launcher finds these items when it
  // loads. Tests that need a hidden launcher do these steps themselves, because StartShown fails
  // unless the window becomes visible.
  void Start(const char* items = kTwoItems) {
    ASSERT_TRUE(WriteBytes(install_.items_file(), items));
    MoveMouse(kBackgroundX, kBackgroundY);
    PumpFor(100ms);
    // An ASSERT inside a called function only leaves that function. The wrapper is what stops
    // Start as well, and the tests wrap Start for the same reason.
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    // The result is not checked: if the launcher does not reach the foreground within 5 s, the
    // test goes on and relies on the repeated clicks in OpenMenuAt.
    PumpUntil([&] { return GetForegroundWindow() == window_; }, 5s);
    PumpFor(1500ms);
  }

  // Right clicks until a menu shows (Wine can drop a click while it activates a
  // window: at most three tries).
  static bool OpenMenuAt(int x, int y) {
    // Each try waits up to 2 s for a menu, so a menu that never opens costs about 6 s before the
    // caller gets false.
    for (int attempt = 0; attempt < 3; ++attempt) {
      RightClick(x, y);
      if (PumpUntil(&PopupMenuShows, 2s)) {
        PumpFor(300ms);
        return true;
      }
    }
    return false;
  }

  // Keys to the open menu, one after the other.
  static void MenuKeys(std::initializer_list<WORD> keys) {
    // The values are virtual key codes. For letters these equal the upper-case ASCII characters,
    // so 'V' works here while 'v' would mean a different key.
    for (WORD key : keys) {
      PressKey(key);
      // The pause gives a submenu time to open, so that the next key reaches it and not its
      // parent.
      PumpFor(250ms);
    }
  }

  // Reads the file afresh on each call, so a polling condition sees what the launcher has saved in
  // the meantime.
  std::string Items() const { return ReadBytes(install_.items_file()); }

  // #32770 is the standard Windows dialog class, shared by message boxes and the file and folder
  // choosers, so one helper serves them all. The process id keeps dialogs of other programs out.
  // Each poll assigns box again, and the result is null when the last lookup found no window.
  HWND WaitForDialog(std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    PumpUntil([&] { return (box = FindWindowOfProcess(L"#32770", launcher_.id())) && IsWindowVisible(box); },
              timeout);
    return box;
  }
};

TEST_F(MenusEndToEnd, ViewLargeIconStoresTheSizeInTheSettings) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY)) << "no menu after a right click on the background";
  MenuKeys({'V', 'L'});  // "&View", "&Large Icon"
  // The settings file is UTF-16LE, so the searched text has to be converted as well; plain ASCII
  // bytes would not match. The launcher writes the file from its own process, hence the polling.
  EXPECT_TRUE(PumpUntil(
      [&] { return ReadBytes(install_.settings_file()).find(Utf16Le("Iconsize=100")) != std::string::npos; }, 5s))
      << "Settings.ini: " << ReadBytes(install_.settings_file()).size() << " bytes";
  EXPECT_FALSE(PopupMenuShows());
}

TEST_F(MenusEndToEnd, AddSystemComputerAddsTheComputerItem) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  // A submenu opened by its letter already has its first row highlighted, so Enter picks
  // "Computer" without an arrow key.
  MenuKeys({'A', 'S', VK_RETURN});  // "&Add", "&System", its first row "Computer"
  EXPECT_TRUE(PumpUntil([&] { return Items().find("path=\"Computer\"") != std::string::npos; }, 5s)) << Items();
  const std::string items = Items();
  EXPECT_NE(items.find("text=\"Computer\""), std::string::npos) << items;
  // The first free slot of the current page.
  const auto element = items.substr(items.rfind('<', items.find("path=\"Computer\"")));
  // Index 2 follows the two starting items in slots 0 and 1. Cutting the text at the first '>'
  // keeps the index of a later element from matching.
  EXPECT_NE(element.substr(0, element.find('>')).find("index=\"2\""), std::string::npos) << element;
}

TEST_F(MenusEndToEnd, AddInternetExplorerAddsTheHomePageWithTheBrowserIcon) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'A', 'S', VK_DOWN, VK_RETURN});  // "&Add", "&System", "Internet Explorer"
  EXPECT_TRUE(PumpUntil([&] { return Items().find("path=\"https://www.bing.com/\"") != std::string::npos; }, 5s))
      << Items();
  const std::string items = Items();
  const std::string element = items.substr(items.rfind('<', items.find("https://www.bing.com/")));
  EXPECT_NE(element.substr(0, element.find('>')).find("text=\"Internet Explorer\""), std::string::npos) << element;
  // The icon is looked for within the same element, so a match elsewhere in the file would not
  // count.
  EXPECT_NE(element.substr(0, element.find('>')).find("Default\\ie.png"), std::string::npos) << element;
}

TEST_F(MenusEndToEnd, AddFolderTakesTheChosenFolderWithATrailingBackslash) {
  const std::wstring folder = install_.folder() + L"Games";
  // The folder has to exist before its path is typed, since the chooser picks existing folders.
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  // 'A' opens the submenu on its first row, so three steps down reach the fourth row, "Folder".
  MenuKeys({'A', VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});  // "&Add": Window Mode, System, File, Folder
  HWND dialog = WaitForDialog(10s);
  ASSERT_NE(dialog, nullptr) << "no folder chooser";
  PumpFor(1s);
  SetForegroundWindow(dialog);
  PumpFor(300ms);
  TypeText(folder);
  PressKey(VK_RETURN);
  PumpFor(1s);
  // The chooser may first open the typed folder; a second Enter then picks it.
  if (IsWindow(dialog) && IsWindowVisible(dialog)) {
    // Posting returns at once, while sending would block the test until the dialog had handled the
    // command. IDOK in the low word with a zero high word looks like a click on the OK button.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5s)) << "the chooser stayed";
  const std::string stored = Narrow(folder) + "\\\"";
  EXPECT_TRUE(PumpUntil([&] { return Items().find(stored) != std::string::npos; }, 5s)) << Items();
  EXPECT_NE(Items().find("text=\"Games\""), std::string::npos) << Items();
}

TEST_F(MenusEndToEnd, AddFileTakesThePathTypedIntoTheFileDialog) {
  const std::wstring file = install_.folder() + L"pick me.txt";
  ASSERT_TRUE(WriteBytes(file, "hello"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'A', VK_DOWN, VK_DOWN, VK_RETURN});  // "&Add": Window Mode, System, File
  HWND dialog = WaitForDialog(10s);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  PumpFor(1s);
  SetForegroundWindow(dialog);
  PumpFor(300ms);
  TypeText(file);
  PressKey(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5s)) << "the dialog stayed";
  const std::string narrow_path = Narrow(file);
  EXPECT_TRUE(PumpUntil([&] { return Items().find(narrow_path) != std::string::npos; }, 5s)) << Items();
  // The caption is the file name without its extension, and the space in it survives.
  EXPECT_NE(Items().find("text=\"pick me\""), std::string::npos) << Items();
}

TEST_F(MenusEndToEnd, ThreeFilesChosenAtOnceTakeTheFirstThreeFreeSlots) {
  std::wstring typed;
  for (const wchar_t* name : {L"one.txt", L"two.txt", L"three.txt"}) {
    ASSERT_TRUE(WriteBytes(install_.folder() + name, "x"));
    // The file dialog accepts several names in one entry when each is in quotes and they are
    // separated by spaces.
    typed += L"\"" + install_.folder() + name + L"\" ";
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'A', VK_DOWN, VK_DOWN, VK_RETURN});
  HWND dialog = WaitForDialog(10s);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  PumpFor(1s);
  SetForegroundWindow(dialog);
  PumpFor(300ms);
  TypeText(typed);
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Items().find("three.txt") != std::string::npos; }, 10s)) << Items();
  // Finds the element around the name, from the last '<' before it to the next '>' after it, and
  // reads its index there. The 7 skips the characters of index=" to reach the digits. A missing
  // name gives -1, and an element without an index attribute counts as slot 0.
  auto index_of = [&](const std::string& name) {
    const std::string items = Items();
    const auto at = items.find(name);
    if (at == std::string::npos) return -1;
    const std::string element = items.substr(items.rfind('<', at), items.find('>', at) - items.rfind('<', at));
    const auto index = element.find("index=\"");
    return index == std::string::npos ? 0 : std::atoi(element.c_str() + index + 7);
  };
  // App 0 and App 1 keep slots 0 and 1, so the new files take 2, 3 and 4 in the order they were
  // typed.
  EXPECT_EQ(index_of("one.txt"), 2);
  EXPECT_EQ(index_of("two.txt"), 3);
  EXPECT_EQ(index_of("three.txt"), 4);
  EXPECT_EQ(index_of("App 1"), 1);
}

TEST_F(MenusEndToEnd, ACancelledFileDialogAddsNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Read after start-up, so that anything the launcher saves while starting belongs to the
  // baseline and is not taken for a change.
  const std::string before = Items();
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'A', VK_DOWN, VK_DOWN, VK_RETURN});
  HWND dialog = WaitForDialog(10s);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  PumpFor(1s);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5s));
  // Nothing signals that a write did not happen, so the test leaves time for a late one before it
  // compares.
  PumpFor(500ms);
  EXPECT_EQ(Items(), before);
}

TEST_F(MenusEndToEnd, ReLoadWhileHiddenStartsOneNewHiddenLauncher) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), kTwoItems));
  // The "start" argument brings the launcher up hidden, so the menu has to be reached through the
  // tray icon.
  ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
  window_ = launcher_.WaitForWindow();
  ASSERT_NE(window_, nullptr);
  PumpFor(2s);  // the tray icon is there
  ASSERT_FALSE(IsWindowVisible(window_));
  ASSERT_TRUE(OpenMenuAt(kTrayIconX, kTrayIconY)) << "no tray menu";
  MenuKeys({'R'});  // "&Reload"
  // Starts at a failing value, so the check for 0 below passes only if a real exit code was
  // stored.
  DWORD code = 1;
  ASSERT_TRUE(launcher_.WaitForExit(10s, &code)) << "the old launcher kept running";
  EXPECT_EQ(code, 0u);
  HWND restarted = nullptr;
  // The search goes by window class alone, because launcher_ still stands for the old process and
  // the new one's id is unknown. The old process has ended by now, so its window cannot be the one
  // found.
  ASSERT_TRUE(PumpUntil([&] { return (restarted = FindWindowW(L"TfrmVeltrane", nullptr)) != nullptr; }, 20s))
      << "no new launcher";
  // From here TearDown would send "exit" to the new launcher, even if a later assertion ends the
  // test early.
  window_ = restarted;
  PumpFor(2s);
  EXPECT_EQ(LauncherProcessCount(), 1);
  // Restarted with "start": it stays hidden, as the one before it was.
  EXPECT_FALSE(IsWindowVisible(restarted));
  SendCopyData(restarted, "exit");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(restarted); }, 10s));
  // The window is gone, so TearDown must not send it another "exit".
  window_ = nullptr;
}

TEST_F(MenusEndToEnd, ReLoadFromTheMainMenuBringsTheLauncherBackShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'R'});  // "&ReLoad"
  ASSERT_TRUE(launcher_.WaitForExit(10s)) << "the old launcher kept running";
  HWND restarted = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (restarted = FindWindowW(L"TfrmVeltrane", nullptr)) != nullptr; }, 20s));
  window_ = restarted;
  // Unlike the hidden case above, a launcher that was shown has to come back visible without a
  // further order.
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(restarted) != FALSE; }, 10s));
  EXPECT_EQ(LauncherProcessCount(), 1);
  SendCopyData(restarted, "exit");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(restarted); }, 10s));
  window_ = nullptr;
}

TEST_F(MenusEndToEnd, AReLoadWhoseNewProcessCannotStartKeepsThisLauncherRunning) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), kTwoItems));
  ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
  window_ = launcher_.WaitForWindow();
  ASSERT_NE(window_, nullptr);
  PumpFor(2s);
  const std::string before = Items();
  // A running program can be renamed but not started again under its old name.
  const std::wstring moved = install_.folder() + L"nimbril-moved.exe";
  // After the move no file is left at the old path, so the restart has nothing to start.
  ASSERT_TRUE(MoveFileW(install_.exe().c_str(), moved.c_str()));
  ASSERT_TRUE(OpenMenuAt(kTrayIconX, kTrayIconY)) << "no tray menu";
  MenuKeys({'R'});  // "&Reload"
  // Here the timeout is the expected result: the process must still be running after 5 s.
  EXPECT_FALSE(launcher_.WaitForExit(5s)) << "the launcher ended although no new one could start";
  EXPECT_TRUE(IsWindow(window_));
  // It still answers: the tray icon and its menu are back, and a show order works.
  EXPECT_TRUE(OpenMenuAt(kTrayIconX, kTrayIconY)) << "no tray menu after the failed restart";
  // Closes the tray menu first, so it is not still open when the show order arrives.
  PressKey(VK_ESCAPE);
  PumpFor(300ms);
  SendCopyData(window_, "Show");
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
  EXPECT_EQ(Items(), before);
  // Puts the program back under its usual name. The launcher is still running, and TearDown ends
  // it through window_.
  MoveFileW(moved.c_str(), install_.exe().c_str());
}

TEST_F(MenusEndToEnd, ARestartOfAHiddenLauncherStaysHiddenWhenTheOldOneIsAlreadyGone) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), kTwoItems));
  // Passes the restart arguments by hand with no earlier launcher running, so there is no old
  // process to take over from.
  ASSERT_TRUE(launcher_.Start(install_.exe(), L"\"needrestart\" start"));
  window_ = launcher_.WaitForWindow();
  ASSERT_NE(window_, nullptr);
  PumpFor(2s);
  EXPECT_FALSE(IsWindowVisible(window_));
}

TEST_F(MenusEndToEnd, ExitInWindowModeEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  MenuKeys({'A', VK_RETURN});  // "&Add", its first row: window mode
  RECT small{};
  // At a screen width of 1920 a window narrower than 1900 is no longer full screen. The rectangle
  // filled by the last poll also gives the point for the next right click.
  ASSERT_TRUE(PumpUntil(
      [&] { return GetWindowRect(window_, &small) && small.right - small.left < 1900 && IsWindowVisible(window_); },
      5s))
      << "not in window mode";
  PumpFor(1s);
  // The empty strip at the bottom of the small window.
  ASSERT_TRUE(OpenMenuAt((small.left + small.right) / 2, small.bottom - 40));
  MenuKeys({'E'});  // "&Exit"
  DWORD code = 1;
  ASSERT_TRUE(launcher_.WaitForExit(10s, &code)) << "the launcher kept running in window mode";
  EXPECT_EQ(code, 0u);
  window_ = nullptr;
}

TEST_F(MenusEndToEnd, IconMenuDeleteAsksAndRemovesTheItem) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kIconCentreX, kIconCentreY)) << "no icon menu";
  MenuKeys({'D'});  // "&Delete"
  HWND box = WaitForDialog(5s);
  ASSERT_NE(box, nullptr) << "no question before deleting";
  SetForegroundWindow(box);
  PumpFor(200ms);
  PressKey(VK_RETURN);
  // If the box ignores Enter for 2 s, the key is taken as lost and the OK command is posted
  // directly.
  if (!PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 2s)) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  EXPECT_TRUE(PumpUntil([&] { return Items().find("App 0") == std::string::npos; }, 5s)) << Items();
  EXPECT_NE(Items().find("App 1"), std::string::npos);
}

TEST_F(MenusEndToEnd, IconMenuOpenStartsTheItemLikeAClick) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kIconCentreX, kIconCentreY)) << "no icon menu";
  MenuKeys({'O'});  // "&Open"
  // Counted as a start, and the launcher hides after the click effect.
  const std::wstring usage = install_.data_root() + L"Data\\au.ini";
  // The usage file is UTF-16LE like the settings, and a first start is stored as the count 1 after
  // the program's name.
  EXPECT_TRUE(PumpUntil([&] { return ReadBytes(usage).find(Utf16Le("App0.exe=1")) != std::string::npos; }, 5s));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window_); }, 5s)) << "the launcher stayed";
}

TEST_F(MenusEndToEnd, BackupRestoreOpensTheBackupDialog) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(OpenMenuAt(kBackgroundX, kBackgroundY));
  // A menu opened with the mouse has no row highlighted, so the first Down selects row one and
  // four of them reach the fourth row. In the submenus opened by a letter, one Down fewer is
  // needed.
  MenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});  // Add, View, Desk Mode, Backup/Restore
  HWND dialog = nullptr;
  // This dialog has a window class of its own, so WaitForDialog, which looks for #32770, would not
  // find it.
  EXPECT_TRUE(PumpUntil(
      [&] { return (dialog = FindWindowOfProcess(L"TfrmKXBackupRestore", launcher_.id())) && IsWindowVisible(dialog); },
      10s))
      << "no backup dialog";
  if (dialog) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

TEST_F(MenusEndToEnd, SwitchingArrangingByUsageLeavesEditModeAlone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr WORD kCmdAutoArrangeIconsByUsage = 0x7120;
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdAutoArrangeIconsByUsage, 0), 0);
  // Waiting for the stored setting shows that the posted command was carried out; without it the
  // check below could run too early and pass for no reason.
  EXPECT_TRUE(PumpUntil(
      [&] { return ReadBytes(install_.settings_file()).find(Utf16Le("AutoArrangeIconsByUsage=0")) != std::string::npos; },
      5s));
  PumpFor(1s);
  // No close box on the first icon's top-left corner: edit mode stayed off.
  constexpr int kIconLeft = kIconCentreX - 30;
  constexpr int kIconTop = kIconCentreY - 30;
  // With the icon's corner at (100, 110), this looks at x 90 to 98 and y 100 to 108, just outside
  // the icon. A close box centred on the corner would cover that area.
  EXPECT_TRUE(ScreenCapture().OnlyFill(kIconLeft - 10, kIconTop - 10, kIconLeft - 2, kIconTop - 2));
}

}  // namespace
}  // namespace nimbril::testing
