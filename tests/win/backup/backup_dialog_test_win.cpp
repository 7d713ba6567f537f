// The backup dialog and the launcher's MakeBackup and RestoreBackup, on real files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backup/backups_win.h"
#include "dialogs/backup_restore_entry_win.h"
#include "dialogs/backup_restore_win.h"
#include "dialogs/dialog_keeper_win.h"
#include "items/items_files_win.h"
#include "support/test_support_win.h"

namespace nimbril {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The two documents differ in one caption, "now" against "then", so comparing a file's bytes tells
// whether it holds the live arrangement or the backed-up one.
constexpr char kCurrent[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"now\"/>\r\n</shortcuts>\r\n";
constexpr char kSaved[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"then\"/>\r\n</shortcuts>\r\n";

// Stands in for what follows a restore and counts the requests. Restart returns here instead of
// ending the program, so the code that called it carries on, which is the case the restore test
// needs. It borrows the store, which must outlive it.
class RecordingFollowUp final : public RestoreFollowUp {
 public:
  explicit RecordingFollowUp(ItemsStore& store) : store_(store) {}
  void Restart() override {
    ++restarts;
    // The old document must not reach the restored file on the way out.
    store_.document().MarkModified();
    // The document has just been marked modified, so there is something to save, and a false
    // result means that the store turned the save down.
    saved_on_restart = store_.SaveItemsIfModified();
  }
  void ReloadItems() override { ++reloads; }
  int restarts = 0;
  int reloads = 0;
  // Starts as true so that a Restart that was never called cannot pass for a refused save.
  bool saved_on_restart = true;

 private:
  ItemsStore& store_;
};

// Members are declared in the order they depend on each other: store is built from files,
// follow_up from the store, and backups from both. Destruction runs in reverse, so nothing
// outlives what it was built from, and the temporary folder goes last. Keep this order when adding
// a member.
struct Launcher {
  TempDir dir;
  BackupPlaces places;
  WinItemsFileAccess files;
  std::unique_ptr<ItemsStore> store;
  std::unique_ptr<RecordingFollowUp> follow_up;
  std::unique_ptr<Backups> backups;

  Launcher() {
    places = {dir / L"items.xml", dir / L"Backup\\", dir / L"Backup\\Icons\\", dir / L"Icons\\"};
    // Of the folders named above, just this one is created. ListBackupFolder reports subfolders
    // too, so a Backup\Icons folder made here would change the count of 31 expected further down.
    CreateDirectoryW(places.backup_folder.c_str(), nullptr);
    // The items file has to exist before Open, which is expected to load it. The checks are EXPECT
    // because the ASSERT macros return from the function and cannot be used in a constructor.
    EXPECT_TRUE(WriteBytes(places.items_file, kCurrent));
    store = std::make_unique<ItemsStore>(files, places.items_file);
    EXPECT_EQ(store->Open(nullptr), ItemsOpenResult::kLoaded);
    follow_up = std::make_unique<RecordingFollowUp>(*store);
    backups = std::make_unique<Backups>(*store, *follow_up, places);
  }
};

TEST(Backups, RestoreSavesPendingChangesIntoTheKeptCopyThenStopsSaves) {
  Launcher launcher;
  const std::wstring backup = launcher.places.backup_folder + L"2024-01-01_08-00-00.vtb";
  ASSERT_TRUE(WriteBytes(backup, kSaved));
  ItemsDocument& document = launcher.store->document();
  // This changes the document in memory and leaves the file alone, so at this point the file on
  // disk still says "now".
  document.WriteAttrString(document.root()->ChildElements().front(), "text", L"pending", L"");

  ASSERT_TRUE(launcher.backups->RestoreBackup(backup, /*restart=*/true));
  EXPECT_EQ(launcher.follow_up->restarts, 1);
  EXPECT_FALSE(launcher.follow_up->saved_on_restart);
  EXPECT_EQ(ReadBytes(launcher.places.items_file), kSaved);
  // The restart did not happen here: this launcher loads the restored file and saves again.
  EXPECT_EQ(launcher.follow_up->reloads, 1);
  EXPECT_FALSE(launcher.store->saves_stopped());
  // The kept copy's name begins with a time that the test does not choose, so the file is found by
  // its suffix. Finding "pending" in it proves that the unsaved change was written to the items
  // file before that file was copied.
  bool kept_pending = false;
  for (const BackupFolderEntry& entry : ListBackupFolder(launcher.places.backup_folder)) {
    if (entry.name.find(L".before-restore.vtb") != std::wstring::npos) {
      kept_pending = ReadBytes(launcher.places.backup_folder + entry.name).find("pending") != std::string::npos;
    }
  }
  EXPECT_TRUE(kept_pending);
}

TEST(Backups, AnExitAfterAnUnreadableStartMakesItsBackupButPrunesNothing) {
  Launcher launcher;
  // The launcher has already loaded a good file in its constructor. The file is now replaced by
  // XML that breaks off inside a tag, and a second Open must report it as kept aside.
  ASSERT_TRUE(WriteBytes(launcher.places.items_file, "<shortcuts><cut"));
  ASSERT_EQ(launcher.store->Open(nullptr), ItemsOpenResult::kKeptAside);
  for (int day = 1; day <= 30; ++day) {
    wchar_t name[64];
    swprintf(name, 64, L"2024-01-%02d_08-00-00.auto.vtb", day);
    ASSERT_TRUE(WriteBytes(launcher.places.backup_folder + name, kSaved));
  }
  launcher.backups->BackupOnExit();
  // The 30 files written above plus the one made by the exit. With pruning, some of the old
  // automatic ones would have gone.
  EXPECT_EQ(ListBackupFolder(launcher.places.backup_folder).size(), 31u);
}

// Opens the dialog over three backups, one for each kind of name: automatic, manual and kept
// before a restore. The files are written before Create so that the dialog finds them when it
// fills its list. dialog_ is declared after launcher_ and so is destroyed first, while the Backups
// object it was given still exists.
class BackupDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"2024-01-01_08-00-00.auto.vtb", L"2024-01-02_08-00-00.vtb",
                                L"2024-01-03_08-00-00.before-restore.vtb"}) {
      ASSERT_TRUE(WriteBytes(launcher_.places.backup_folder + name, kSaved));
    }
    dialog_ = std::make_unique<dialogs::TfrmKXBackupRestore>(*launcher_.backups);
    ASSERT_TRUE(dialog_->Create());
  }
  // Gives the index of the selected row, or LB_ERR when no row is selected, as in an empty list.
  int Selected() const { return static_cast<int>(SendMessageW(dialog_->lbox(), LB_GETCURSEL, 0, 0)); }

  Launcher launcher_;
  std::unique_ptr<dialogs::TfrmKXBackupRestore> dialog_;
};

TEST_F(BackupDialog, IsTheNamedWindowWithItsControlsInsideTheFrame) {
  wchar_t name[64] = {};
  GetClassNameW(dialog_->hwnd(), name, 64);
  EXPECT_STREQ(name, L"TfrmKXBackupRestore");
  RECT client{};
  GetClientRect(dialog_->hwnd(), &client);
  EXPECT_EQ(client.right, 380);
  EXPECT_EQ(client.bottom, 450);
  RECT list{};
  GetWindowRect(dialog_->lbox(), &list);
  // GetWindowRect answers in screen coordinates. Passing the RECT as two points converts both
  // corners to the dialog's client area, where the expected position is measured.
  MapWindowPoints(nullptr, dialog_->hwnd(), reinterpret_cast<POINT*>(&list), 2);
  EXPECT_EQ(list.left, 25);
  EXPECT_EQ(list.top, 45);
  EXPECT_EQ(list.right - list.left, 330);
  EXPECT_EQ(list.bottom - list.top, 345);
  EXPECT_EQ(SendMessageW(dialog_->lbox(), LB_GETITEMHEIGHT, 0, 0), 19);
  wchar_t text[64] = {};
  GetWindowTextW(dialog_->HudButton1(), text, 64);
  EXPECT_STREQ(text, L"Create New Backup");
}

TEST_F(BackupDialog, ListsEveryBackupOldestFirstWithTheFirstSelected) {
  const std::vector<std::wstring> expected = {L"2024-01-01_08-00-00.auto", L"2024-01-02_08-00-00",
                                              L"2024-01-03_08-00-00.before-restore"};
  // Entries are the file names without ".vtb"; the code that goes back to a file has to add it
  // again.
  EXPECT_EQ(dialog_->Entries(), expected);
  EXPECT_EQ(SendMessageW(dialog_->lbox(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Selected(), 0);
  EXPECT_TRUE(IsWindowEnabled(dialog_->HudButton2()));
  EXPECT_TRUE(IsWindowEnabled(dialog_->HudButton3()));
}

TEST_F(BackupDialog, DeletingTheLastEntryMovesTheSelectionToTheNewLast) {
  SendMessageW(dialog_->lbox(), LB_SETCURSEL, 2, 0);
  // Deletes the selected row. With row 2 of three gone, index 2 no longer exists, so the selection
  // moves to 1. After two more deletions the list is empty, nothing is selected, and both buttons
  // that need a selection are disabled.
  dialog_->HudButton2Click();
  EXPECT_EQ(dialog_->Entries().size(), 2u);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(GetFileAttributesW((launcher_.places.backup_folder + L"2024-01-03_08-00-00.before-restore.vtb").c_str()),
            INVALID_FILE_ATTRIBUTES);
  dialog_->HudButton2Click();
  dialog_->HudButton2Click();
  EXPECT_TRUE(dialog_->Entries().empty());
  EXPECT_EQ(Selected(), LB_ERR);
  EXPECT_FALSE(IsWindowEnabled(dialog_->HudButton2()));
  EXPECT_FALSE(IsWindowEnabled(dialog_->HudButton3()));
}

TEST_F(BackupDialog, CreateNewBackupAddsAManualCopyOfTheItemsFile) {
  dialog_->HudButton1Click();
  ASSERT_EQ(dialog_->Entries().size(), 4u);
  // The list runs from oldest to newest and the fixture's files are stamped January 2024, so the
  // new backup is the last entry. Its stamp has 19 characters: ten for the date, an underscore and
  // eight for the time.
  const std::wstring added = dialog_->Entries().back();
  EXPECT_EQ(added.size(), 19u) << added;  // a bare stamp: a manual backup
  EXPECT_EQ(ReadBytes(launcher_.places.backup_folder + added + L".vtb"), kCurrent);
}

TEST_F(BackupDialog, EscInTheListClosesTheDialog) {
  dialog_->Show();
  // The key goes to the list and not to the dialog, since the list has the focus in use. The
  // window may close a little later, so messages are pumped until its handle is gone.
  SendMessageW(dialog_->lbox(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(testing::PumpUntil([&] { return dialog_->hwnd() == nullptr; }));
}

TEST(BackupDialogEntry, OpensOneDialogAndBringsItBack) {
  Launcher launcher;
  dialogs::BackupDialogOpener opener(*launcher.backups);
  EXPECT_TRUE(opener.Available());
  opener.BackupRestore1Click();
  dialogs::TfrmKXBackupRestore* first = opener.OpenDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first->hwnd()));
  // Taken after the first click and compared after the second: the same pointer and an unchanged
  // count together show that the open dialog was reused.
  const std::size_t open = dialogs::OpenDialogCount();
  opener.BackupRestore1Click();
  EXPECT_EQ(opener.OpenDialog(), first);
  EXPECT_EQ(dialogs::OpenDialogCount(), open);
  first->Close();
  EXPECT_EQ(opener.OpenDialog(), nullptr);
  testing::PumpFor(std::chrono::milliseconds(100));  // the keeper frees it
}

}  // namespace
}  // namespace nimbril
