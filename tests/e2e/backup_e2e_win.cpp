// Backups end to end: the exit's automatic backup and its pruning, and the backup
// dialog refusing a damaged backup and restoring a good one into a restarted launcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// These ids have to match the launcher's own command and dialog controls, since the test drives
// them from another process.
constexpr WORD kCmdBackupRestore = 0x7130;
constexpr int kListId = 101;
constexpr int kRestoreId = 104;
// ClickListEntry computes the click position from this, so it must equal the height the list gives
// a row.
constexpr int kListItemHeight = 19;

// The two files differ in their caption, "Current" or "Restored", which tells the checks whose
// content is on disk.
constexpr char kCurrent[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
    "\t<item text=\"Current\" path=\"C:\\windows\\notepad.exe\" pageIndex=\"0\" itemIndex=\"0\"/>\r\n</shortcuts>\r\n";
// A folder without its GUID: the launcher that loads it gives it one and saves.
constexpr char kRestored[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
    "\t<item text=\"Restored\" isFolder=\"true\"/>\r\n</shortcuts>\r\n";

// The folder must end with a backslash, as the search pattern is made by appending "*". Subfolders
// are listed as well as files, and a folder that can't be searched gives an empty list. Sorting
// makes the result independent of the file system's order.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::wstring_view(found.cFileName) != L"." && std::wstring_view(found.cFileName) != L"..") {
      names.push_back(found.cFileName);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWith(const std::wstring& text, std::wstring_view ending) {
  // The length is checked first because the subtraction would wrap for a shorter text and compare
  // would throw.
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}


// Works on the install, launcher and window kept by the base fixture. The tests clear window_ when
// that launcher is told to exit or has gone, and set it again for a restarted one.
class BackupEndToEnd : public LauncherEndToEnd {
 protected:
  std::wstring backup_folder() const { return install_.data_root() + L"Backup\\"; }

  void StartHidden() {
    ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
  }

  // Only visible windows of the launcher's process count; after 15 s without one the result is
  // null, which callers assert on.
  HWND WaitForWindowOf(const wchar_t* window_class) {
    HWND found = nullptr;
    PumpUntil([&] {
      found = FindWindowOfProcess(window_class, launcher_.id());
      return found && IsWindowVisible(found);
    }, 15s);
    return found;
  }

  // Enter on the box, as the user would; the command itself when Wine let the key go elsewhere.
  void ClickOk(HWND box) {
    // Waiting until the box is destroyed or hidden matters to the caller: the next message box has
    // the same class, and a search made too early would find this one again.
    const auto gone = [&] { return !IsWindow(box) || !IsWindowVisible(box); };
    SetForegroundWindow(box);
    PumpFor(200ms);
    PressKey(VK_RETURN);
    if (!PumpUntil(gone, 2s)) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      ASSERT_TRUE(PumpUntil(gone, 5s));
    }
  }

  void ClickListEntry(HWND list, int index, bool twice) {
    SetForegroundWindow(GetAncestor(list, GA_ROOT));
    PumpFor(200ms);
    // The middle of the row in client coordinates: entry 0 is hit at y = 9 and entry 1 at 19 + 9 =
    // 28. This holds while the list is scrolled to the top.
    POINT at{40, index * kListItemHeight + kListItemHeight / 2};
    ClientToScreen(list, &at);
    MoveMouse(at.x, at.y);
    PumpFor(100ms);
    ClickAt(at.x, at.y);
    // No pause before the second click, so that both fall within the double-click time.
    if (twice) ClickAt(at.x, at.y);
    PumpFor(200ms);
  }
};

TEST_F(BackupEndToEnd, AnExitKeepsTheNewestTwentyAutomaticBackupsAndTheUsersFiles) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), kCurrent));
  CreateDirectoryW(backup_folder().c_str(), nullptr);
  std::vector<std::wstring> automatic;
  for (int day = 1; day <= 22; ++day) {
    wchar_t name[64];
    // Zero-padded days make the name order the date order, which the comparison with the sorted
    // listing below relies on.
    swprintf(name, 64, L"2024-01-%02d_08-00-00.auto.vtb", day);
    automatic.push_back(name);
    ASSERT_TRUE(WriteBytes(backup_folder() + name, kRestored));
  }
  // Names close to the automatic pattern but outside it: one without ".auto", one with a " (1)"
  // suffix and one unrelated file. Pruning must leave all three.
  const std::vector<std::wstring> users = {L"2023-06-01_10-00-00.vtb", L"2023-06-01_10-00-00 (1).auto.vtb",
                                           L"notes.txt"};
  for (const std::wstring& name : users) ASSERT_TRUE(WriteBytes(backup_folder() + name, "mine"));

  StartHidden();
  SendCopyData(window_, "exit");
  window_ = nullptr;
  ASSERT_TRUE(launcher_.WaitForExit(15s));

  std::vector<std::wstring> kept_automatic;
  std::wstring made;
  for (const std::wstring& name : NamesIn(backup_folder())) {
    // An automatic name has 28 characters: 19 for the date and time and 9 for ".auto.vtb". The
    // user's " (1)" file has 32 and is passed over. Among the rest, the year separates the
    // prepared files from the one just made.
    if (EndsWith(name, L".auto.vtb") && name.size() == 28) {
      if (name.compare(0, 4, L"2024") == 0) {
        kept_automatic.push_back(name);
      } else {
        made = name;
      }
    }
  }
  ASSERT_FALSE(made.empty()) << "the exit made no automatic backup";
  EXPECT_EQ(ReadBytes(backup_folder() + made), kCurrent);
  // The 22 prepared backups and the new one make 23; keeping 20 drops the three oldest, so days 4
  // to 22 remain.
  EXPECT_EQ(kept_automatic, std::vector<std::wstring>(automatic.begin() + 3, automatic.end()));
  for (const std::wstring& name : users) EXPECT_EQ(ReadBytes(backup_folder() + name), "mine");
}

TEST_F(BackupEndToEnd, TheDialogRefusesADamagedBackupAndRestoresAGoodOneIntoARestartedLauncher) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), kCurrent));
  CreateDirectoryW(backup_folder().c_str(), nullptr);
  // CreateDirectoryW makes one level at a time, so the parent comes first.
  CreateDirectoryW((backup_folder() + L"Icons").c_str(), nullptr);
  CreateDirectoryW((backup_folder() + L"Icons\\Folders").c_str(), nullptr);
  // The first 60 characters end just after "<item ", so the XML breaks off inside an element.
  const std::string damaged = std::string(kRestored).substr(0, 60);
  ASSERT_TRUE(WriteBytes(backup_folder() + L"2024-01-01_08-00-00.vtb", damaged));
  ASSERT_TRUE(WriteBytes(backup_folder() + L"2024-01-02_08-00-00.vtb", kRestored));
  ASSERT_TRUE(WriteBytes(backup_folder() + L"Icons\\Folders\\mirror.png", "mirror"));

  StartHidden();
  PostMessageW(window_, WM_COMMAND, kCmdBackupRestore, 0);
  HWND dialog = WaitForWindowOf(L"TfrmKXBackupRestore");
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, kListId);
  HWND restore = GetDlgItem(dialog, kRestoreId);
  ASSERT_NE(list, nullptr);
  // Two entries: the Icons folder beside the backups is not listed. The clicks below expect the
  // older backup at index 0.
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);

  // The damaged one: asked, then refused with a message naming it; nothing changes.
  ClickListEntry(list, 0, false);
  // The selection has to reach the dialog before the button can be clicked, so wait until it is
  // enabled.
  ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(restore) != FALSE; }));
  const POINT at = CentreOf(restore);
  Click(at.x, at.y);
  HWND confirm = WaitForWindowOf(L"#32770");
  ASSERT_NE(confirm, nullptr);
  EXPECT_NE(StaticTexts(confirm).find(L"2024-01-01_08-00-00"), std::wstring::npos);
  ClickOk(confirm);
  HWND refusal = WaitForWindowOf(L"#32770");
  ASSERT_NE(refusal, nullptr);
  EXPECT_NE(StaticTexts(refusal).find(L"\"2024-01-01_08-00-00\""), std::wstring::npos) << StaticTexts(refusal);
  ClickOk(refusal);
  EXPECT_EQ(ReadBytes(install_.items_file()), kCurrent);
  EXPECT_EQ(ReadBytes(backup_folder() + L"2024-01-01_08-00-00.vtb"), damaged);
  // Three names are the two backups and the Icons folder, which NamesIn counts too.
  EXPECT_EQ(NamesIn(backup_folder()).size(), 3u) << "no copy was kept for a refused restore";
  EXPECT_TRUE(launcher_.running());

  // The good one, by a double-click: asked, then restored and restarted.
  ClickListEntry(list, 1, true);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  confirm = WaitForWindowOf(L"#32770");
  ASSERT_NE(confirm, nullptr);
  ClickOk(confirm);
  ASSERT_TRUE(launcher_.WaitForExit(20s));
  // The restarted launcher is a new process that launcher_ does not follow, so its window is
  // searched by class over the whole desktop and the old handle is ruled out.
  const HWND old_window = window_;
  window_ = nullptr;
  HWND restarted = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    restarted = FindWindowW(L"TfrmVeltrane", nullptr);
    return restarted && restarted != old_window;
  }, 20s));
  window_ = restarted;  // the fixture ends it
  DWORD restarted_id = 0;
  GetWindowThreadProcessId(restarted, &restarted_id);
  // Opened while the process is running, because the end of the test needs a handle to wait for
  // its exit.
  UniqueHandle restarted_process(OpenProcess(SYNCHRONIZE, FALSE, restarted_id));

  // The restarted launcher loaded the restored file: its folder got its GUID.
  EXPECT_TRUE(PumpUntil([&] { return ReadBytes(install_.items_file()).find("folderGUID=\"{") != std::string::npos; },
                        20s));
  EXPECT_NE(ReadBytes(install_.items_file()).find("Restored"), std::string::npos);
  std::wstring kept;
  for (const std::wstring& name : NamesIn(backup_folder())) {
    // A completed restore leaves a copy of the replaced items file under this ending; its content
    // must be the file from before.
    if (EndsWith(name, L".before-restore.vtb")) kept = name;
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(ReadBytes(backup_folder() + kept), kCurrent);
  // The icon mirror travels with the restore, from the backup's Icons folder into the one under
  // Shortcuts.
  EXPECT_EQ(ReadBytes(install_.data_root() + L"Shortcuts\\Icons\\Folders\\mirror.png"), "mirror");

  SendCopyData(window_, "exit");
  window_ = nullptr;
  // Waiting here confirms that the restarted launcher really ends; without a process handle the
  // check is left out.
  if (restarted_process) EXPECT_EQ(WaitForSingleObject(restarted_process.get(), 15000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace nimbril::testing
