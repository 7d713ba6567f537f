// The item settings dialog as a window: its class and size, where the focus goes
// per mode, Enter and Esc ending its modal run, drops from the shell, and a
// folder's picture that only OK puts in place. The opener applies nothing to an
// item deleted while the dialog ran.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <windows.h>
#include <commctrl.h>

#include "base/file_io.h"
#include "dialogs/item_settings_opener_win.h"
#include "dialogs/set_shortcut_form_win.h"
#include "items/item_loader.h"
#include "items/items_files_win.h"
#include "support/send_input_win.h"
#include "support/shell_drag_win.h"
#include "support/test_support_win.h"
#include "test_dialog_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;
using dialogs::ModalResult;
using dialogs::TfrmSetShortcut;

// Holds no zero byte, so comparing file contents with it as a C string covers the whole text.
constexpr char kPng[] = "\x89PNG\r\n\x1a\n not decoded by these tests";

// Gives a test its own folders and puts the launcher settings back afterwards, so a test may
// change MutableSettings() freely. The dialogs live in the test bodies and are gone before the
// temporary folder is.
class SetShortcutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents come before their children, since CreateDirectoryW makes only the last part of a
    // path: Icons before Icons\Folders, Backup before Backup\Icons.
    for (const wchar_t* name : {L"Icons\\", L"Icons\\Folders\\", L"Links\\", L"Backup\\", L"Backup\\Icons\\",
                                L"Source\\", L"Other\\"}) {
      ASSERT_TRUE(CreateDirectoryW((temp_ / name).c_str(), nullptr));
    }
    // The paths are positional and must follow the order of the struct's fields. They end in a
    // backslash because the tests append a bare file name, as in links + Word.lnk.
    folders_ = {temp_ / L"Icons\\", temp_ / L"Icons\\Folders\\", temp_ / L"Links\\", temp_ / L"Backup\\Icons\\"};
  }

  // Creates the window without showing it; a test that needs it on the screen calls Show or
  // ShowModal. The check is an EXPECT because a gtest ASSERT returns nothing and cannot stand in a
  // function with a result.
  std::unique_ptr<TfrmSetShortcut> Make(bool folder_mode = false) {
    auto dialog = std::make_unique<TfrmSetShortcut>(folders_);
    EXPECT_TRUE(dialog->Create());
    dialog->SetFolderMode(folder_mode, L"{FOLDER}");
    return dialog;
  }

  // Drags the data onto the client point of the shown dialog.
  static DWORD DropOn(TfrmSetShortcut& dialog, int x, int y, IDataObject* data) {
    POINT screen{x, y};
    ClientToScreen(dialog.hwnd(), &screen);
    // The pointer goes to the spot first and the messages are pumped, so the move is dealt with
    // before the drag starts.
    MoveMouse(screen.x, screen.y);
    PumpFor(50ms);
    return DropAtScreenPoint(screen, data);
  }

  SettingsScope settings_;
  TempDir temp_;
  dialogs::ShortcutDialogFolders folders_;
};

TEST_F(SetShortcutDialog, IsTheNamedOwnerlessWindowOfItsSize) {
  auto dialog = Make();
  wchar_t name[64] = {};
  GetClassNameW(dialog->hwnd(), name, 64);
  EXPECT_STREQ(name, L"TfrmSetShortcut");
  // Must run before the second dialog is made below: two windows of one class would leave the
  // lookup by class name ambiguous.
  EXPECT_EQ(FindWindowW(L"TfrmSetShortcut", nullptr), dialog->hwnd());
  RECT client{};
  GetClientRect(dialog->hwnd(), &client);
  EXPECT_EQ(client.right, 466);
  EXPECT_EQ(client.bottom, 259);
  EXPECT_EQ(GetWindow(dialog->hwnd(), GW_OWNER), nullptr);
  EXPECT_EQ(dialog->WindowFrame1().Title(), L"Shortcut Setting");
  // Thirteen rows and a separator; the four hidden ones never show.
  EXPECT_EQ(dialog->pm().rows().size(), 14u);
  // The separator counts as shown: 13 rows + 1 separator - 4 hidden = 10.
  EXPECT_EQ(ShownRows(dialog->pm(), "").size(), 10u);

  auto folder = Make(/*folder_mode=*/true);
  EXPECT_EQ(folder->WindowFrame1().Title(), L"Folder Setting");
  EXPECT_FALSE(IsWindowVisible(folder->edtPath()));
  EXPECT_FALSE(IsWindowVisible(folder->btSelect()));
  EXPECT_FALSE(IsWindowVisible(folder->edtParam()));
  // The name moves up to where the target was.
  RECT path_box{}, name_box{};
  GetWindowRect(dialog->edtPath(), &path_box);
  GetWindowRect(folder->edtName(), &name_box);
  // The two dialogs may stand at different places on the screen, so each box is put into its own
  // dialog's client coordinates before the tops are compared. A RECT is passed as its two corner
  // points.
  MapWindowPoints(nullptr, dialog->hwnd(), reinterpret_cast<POINT*>(&path_box), 2);
  MapWindowPoints(nullptr, folder->hwnd(), reinterpret_cast<POINT*>(&name_box), 2);
  EXPECT_EQ(name_box.top, path_box.top);
}

TEST_F(SetShortcutDialog, FocusGoesToThePathForAShortcutAndToTheNameForAFolder) {
  // Each round's dialog is destroyed before the next is made, so the focus found belongs to the
  // mode under test.
  for (bool folder_mode : {false, true}) {
    auto dialog = Make(folder_mode);
    dialog->Show();
    PumpFor(100ms);
    EXPECT_EQ(GetFocus(), folder_mode ? dialog->edtName() : dialog->edtPath()) << folder_mode;
    // Nothing in the preview: the placeholder shows.
    EXPECT_TRUE(dialog->IconArea().rectDrop().Visible());
  }
}

// The box takes the focus, then gets Enter, once the dialog runs.
LRESULT CALLBACK FocusThenEnter(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_USER + 77) {
    SetFocus(hwnd);
    // Posted, not sent, so that the key passes through the dialog's message loop, as a typed one
    // would, instead of going straight to the box's window procedure.
    PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    return 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

TEST_F(SetShortcutDialog, EnterInAnyOfTheThreeBoxesEndsWithOk) {
  MutableSettings().IsDeskMode = true;  // not topmost, so the test's windows stay reachable
  for (int box = 0; box < 3; ++box) {
    auto dialog = Make();
    dialog->SetNameText(L"Name");
    const HWND target = box == 0 ? dialog->edtPath() : box == 1 ? dialog->edtName() : dialog->edtParam();
    // Arrives once the dialog shows; the focus is put into that box first.
    PostMessageW(target, WM_USER + 77, 0, 0);
    // Installing the subclass after posting is in time: a posted message waits in the queue until
    // ShowModal starts to pump. The dialog object still owns the window after the run, so the
    // subclass can be removed and the name read below.
    SetWindowSubclass(target, &FocusThenEnter, 1, 0);
    EXPECT_EQ(dialog->ShowModal(), ModalResult::Ok) << box;
    RemoveWindowSubclass(target, &FocusThenEnter, 1);
    EXPECT_FALSE(IsWindowVisible(dialog->hwnd()));
    EXPECT_EQ(dialog->NameText(), L"Name");
  }
}

TEST_F(SetShortcutDialog, EscClosesWithTheAnimationAndCancels) {
  MutableSettings().IsDeskMode = true;
  auto dialog = Make();
  // Queued before the run starts and picked up by the modal loop, as nothing pumps messages in
  // between.
  PostMessageW(dialog->edtPath(), WM_KEYDOWN, VK_ESCAPE, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dialog->ShowModal(), ModalResult::Cancel);
  // The collapse and the fade ran before the run ended.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_FALSE(IsWindowVisible(dialog->hwnd()));
  EXPECT_FALSE(dialog->IconChanged);
}

// Looks at another window while the dialog runs, then closes the dialog.
struct EnabledProbe {
  static inline HWND window = nullptr;
  static inline bool enabled = true;
  // A thread timer has no window and hands its callback no context pointer, hence the static
  // members. Killing the timer by the id it passes makes it fire once. The enabled state has to be
  // read here, inside the modal run, because it is restored when the run ends.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    enabled = IsWindowEnabled(window) != FALSE;
    if (HWND dialog = FindWindowW(L"TfrmSetShortcut", nullptr)) PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
};

TEST_F(SetShortcutDialog, WhileModalTheOtherWindowsOfTheThreadTakeNoInput) {
  MutableSettings().IsDeskMode = true;
  DialogEvents events;
  TfrmTestSetting other(events);
  ASSERT_TRUE(other.Create());
  other.Show();
  auto dialog = Make();
  EnabledProbe::window = other.hwnd();
  // Starts as true so that a tick that never looked would fail the check below instead of passing
  // it.
  EnabledProbe::enabled = true;
  SetTimer(nullptr, 0, 100, &EnabledProbe::Tick);
  EXPECT_EQ(dialog->ShowModal(), ModalResult::Cancel);
  EXPECT_FALSE(EnabledProbe::enabled);
  // The run must give the other window its input back, not only take it away.
  EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
}

TEST_F(SetShortcutDialog, DroppedShortcutFilesTakeBareNamesAndNeverReplaceAnother) {
  const std::wstring first = temp_ / L"Source\\Word.lnk";
  const std::wstring second = temp_ / L"Other\\Word.lnk";
  ASSERT_TRUE(WriteBytes(first, "first link"));
  ASSERT_TRUE(WriteBytes(second, "second link"));
  auto dialog = Make();
  dialog->SetNameText(L"Typed");
  dialog->Show();
  PumpFor(200ms);
  // Tries the drop up to three times and stops once the path box is filled. Each try gets a fresh
  // data object.
  for (int attempt = 0; attempt < 3 && dialog->PathText().empty(); ++attempt) {
    StandInData data(CF_HDROP, {first}, L"");
    (void)DropOn(*dialog, 100, 120, &data);
    PumpFor(100ms);
  }
  EXPECT_EQ(dialog->PathText(), L"Word.lnk");
  EXPECT_EQ(dialog->NameText(), L"Word");  // a drop replaces the name
  EXPECT_EQ(ReadBytes(folders_.links + L"Word.lnk"), "first link");
  // A link's icon keeps the whole file name, Word.lnk to Word.lnk.png, while tool.exe in the next
  // test gives tool.png.
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"Word.lnk.png");

  // The same name from elsewhere: a file of its own. The same file again: reused.
  dialog->FileDropped(second);
  // The links folder already has a Word.lnk with other bytes, so the newcomer takes the next free
  // number. The first link has to stay as it was, since another item may point to it.
  EXPECT_EQ(dialog->PathText(), L"Word (2).lnk");
  EXPECT_EQ(ReadBytes(folders_.links + L"Word.lnk"), "first link");
  EXPECT_EQ(ReadBytes(folders_.links + L"Word (2).lnk"), "second link");
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"Word (2).lnk.png");
  dialog->FileDropped(first);
  EXPECT_EQ(dialog->PathText(), L"Word.lnk");
  // One already in the links folder is used by its bare name, without a copy.
  dialog->FileDropped(folders_.links + L"Word (2).lnk");
  EXPECT_EQ(dialog->PathText(), L"Word (2).lnk");
  // A needless copy would have taken the next number, 3, so its absence shows that the file was
  // used in place.
  EXPECT_FALSE(FileExists(folders_.links + L"Word (3).lnk"));
}

TEST_F(SetShortcutDialog, ChoosingAFileKeepsATypedNameAndDrivesAreNamedByTheirLetter) {
  const std::wstring file = temp_ / L"Source\\tool.exe";
  ASSERT_TRUE(WriteBytes(file, "MZ"));
  auto dialog = Make();
  dialog->SetNameText(L"Typed");
  // Choosing differs from dropping: the typed name stays, whereas the drop in the test above
  // replaced Typed with Word. The focus then moves on to the name box.
  dialog->FileChosen(file);
  EXPECT_EQ(dialog->PathText(), file);
  EXPECT_EQ(dialog->NameText(), L"Typed");
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"tool.png");
  EXPECT_EQ(GetFocus(), dialog->edtName());
  dialog->FileDropped(L"C:\\");
  EXPECT_EQ(dialog->PathText(), L"C:\\");
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"C.png");
  // A system place: its name, the icon untouched.
  const MenuRow* computer = dialog->pm().Find("MyComputer1");
  ASSERT_NE(computer, nullptr);
  dialog->SelectMenuClick(*computer);
  EXPECT_EQ(dialog->PathText(), L"Computer");
  EXPECT_EQ(dialog->NameText(), L"Computer");
  // Still the drive's icon from the step before, which is how the test sees that the menu row left
  // it alone.
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"C.png");
}

TEST_F(SetShortcutDialog, ADroppedPictureChangesOnlyTheIconAndNeverReplacesAnother) {
  const std::wstring picture = temp_ / L"Source\\star.png";
  ASSERT_TRUE(WriteBytes(picture, kPng));
  // Takes the name star.png in advance, so the dropped picture has to become star (2).png. Both
  // files are read back at the end to show that neither got the other's bytes.
  ASSERT_TRUE(WriteBytes(folders_.icons + L"star.png", "another item's icon"));
  auto dialog = Make();
  dialog->SetPathText(L"C:\\x.exe");
  dialog->SetNameText(L"X");
  dialog->FileDropped(picture);
  EXPECT_EQ(dialog->PathText(), L"C:\\x.exe");
  EXPECT_EQ(dialog->NameText(), L"X");
  EXPECT_TRUE(dialog->IconChanged);
  EXPECT_EQ(dialog->IconPath, folders_.icons + L"star (2).png");
  EXPECT_EQ(ReadBytes(folders_.icons + L"star.png"), "another item's icon");
  EXPECT_EQ(ReadBytes(folders_.icons + L"star (2).png"), kPng);
}

TEST_F(SetShortcutDialog, TextDroppedOnThePathBoxOnlyFillsIt) {
  auto dialog = Make();
  dialog->SetNameText(L"Kept");
  dialog->Show();
  PumpFor(200ms);
  // DropOn wants client points, so the box's screen rectangle is mapped into the dialog before its
  // middle is taken.
  RECT box{};
  GetWindowRect(dialog->edtPath(), &box);
  MapWindowPoints(nullptr, dialog->hwnd(), reinterpret_cast<POINT*>(&box), 2);
  for (int attempt = 0; attempt < 3 && dialog->PathText().empty(); ++attempt) {
    StandInData data(CF_UNICODETEXT, {}, L"http://example.com/");
    (void)DropOn(*dialog, (box.left + box.right) / 2, (box.top + box.bottom) / 2, &data);
    PumpFor(100ms);
  }
  EXPECT_EQ(dialog->PathText(), L"http://example.com/");
  // Unlike a dropped file, dropped text leaves the name and the icon alone.
  EXPECT_EQ(dialog->NameText(), L"Kept");
  EXPECT_FALSE(dialog->IconChanged);
  // Text anywhere else is refused.
  StandInData data(CF_UNICODETEXT, {}, L"elsewhere");
  EXPECT_EQ(DropOn(*dialog, 100, 120, &data), static_cast<DWORD>(DROPEFFECT_NONE));
}

TEST_F(SetShortcutDialog, AFolderPictureWaitsForOkAndGoesOtherwise) {
  // The file name matches the id that Make passes to SetFolderMode; that is how the dialog and the
  // test mean the same picture.
  const std::wstring folder_picture = folders_.folder_icons + L"{FOLDER}.png";
  const std::wstring pending = dialogs::PendingFolderPicture(folder_picture);
  const std::wstring picture = temp_ / L"Source\\star.png";
  ASSERT_TRUE(WriteBytes(folder_picture, "composed"));
  ASSERT_TRUE(WriteBytes(picture, kPng));
  {
    auto dialog = Make(/*folder_mode=*/true);
    // The choice is copied to the pending file only. The picture in place keeps its bytes until
    // CommitFolderPicture, so cancelling has nothing to restore.
    dialog->IconChosen(picture);
    EXPECT_TRUE(dialog->IconChanged);
    EXPECT_EQ(dialog->IconPath, picture);
    EXPECT_EQ(ReadBytes(pending), kPng);
    EXPECT_EQ(ReadBytes(folder_picture), "composed");
    // Other files are refused in folder mode.
    dialog->IconChanged = false;
    dialog->FileDropped(temp_ / L"Source\\tool.exe");
    EXPECT_FALSE(dialog->IconChanged);
  }
  // Destroying the dialog without a commit removes the pending file and leaves the old picture.
  EXPECT_FALSE(FileExists(pending));
  EXPECT_EQ(ReadBytes(folder_picture), "composed");
  {
    auto dialog = Make(/*folder_mode=*/true);
    dialog->FileDropped(picture);  // a dropped picture is chosen the same way
    // The commit puts the pending bytes in place of the old picture and leaves no pending file
    // behind, as the checks after the block show.
    ASSERT_TRUE(dialog->CommitFolderPicture());
  }
  EXPECT_EQ(ReadBytes(folder_picture), kPng);
  EXPECT_FALSE(FileExists(pending));
  {
    auto dialog = Make(/*folder_mode=*/true);
    dialog->IconChosen(picture);
    // Clearing drops the pending file at once, so a commit that follows finds nothing to put in
    // place and returns false.
    dialog->lbClearClick();
    EXPECT_TRUE(dialog->IconPath.empty());
    EXPECT_FALSE(FileExists(pending));
    EXPECT_FALSE(dialog->CommitFolderPicture());
  }
}

// An items file in memory and a view that records what the opener showed.
class MemoryItemsFiles final : public ItemsFileAccess {
 public:
  std::string saved;
  int saves = 0;
  bool FileExists(const std::wstring&) override { return true; }
  ReadResult ReadFile(const std::wstring&) override {
    // The item carries no showCmd attribute; the test for OK relies on that.
    return {std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><shortcuts>"
                        "<item text=\"Old\" path=\"C:\\old.exe\"/></shortcuts>"),
            false};
  }
  // Keeps the latest bytes and counts the writes, so a test can tell no save at all from a save
  // with the wrong text.
  bool WriteFileAtomic(const std::wstring&, std::string_view bytes) override {
    saved = std::string(bytes);
    ++saves;
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }
};

// The three calls share one counter, so zero means that the opener showed nothing of any kind.
class RecordingView final : public dialogs::ItemSettingsView {
 public:
  int shown = 0;
  void ShowItemIcon(const TscItemData&, const std::wstring&) override { ++shown; }
  void RefreshFolderIcon(const TscItemData&) override { ++shown; }
  void ShowCaption(const TscItemData&) override { ++shown; }
};

// The order of the members matters: the store is built from files, and the opener from the items,
// the store and the view, so it is declared after them and destroyed before them.
struct OpenerFixture {
  MemoryItemsFiles files;
  ItemsStore store{files, L"items.xml"};
  ItemList items;
  RecordingView view;
  std::unique_ptr<dialogs::ItemSettingsOpener> opener;
  TscItemData* item = nullptr;

  explicit OpenerFixture(const dialogs::ShortcutDialogFolders& folders) {
    (void)store.Open(nullptr);
    ItemLoadContext context{store.document(), [] { return std::wstring(L"{G}"); }, nullptr};
    // The list keeps the loaded record; item is a plain pointer to it and is good only while
    // something still owns the record.
    item = LoadItemNode(context, store.document().root()->ChildElements().front(), items, false, nullptr).get();
    opener = std::make_unique<dialogs::ItemSettingsOpener>(items, store, view, folders);
  }
};

// Types into the name box of the running dialog and presses Enter there.
struct RenameAndConfirm {
  static inline ItemList* remove_from = nullptr;
  // Runs inside the modal loop that OpenItemSettings starts. The new name is set and the list
  // cleared before Enter is posted, so when the dialog ends with OK both have already happened.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND dialog = FindWindowW(L"TfrmSetShortcut", nullptr);
    if (!dialog) return;
    HWND name = GetDlgItem(dialog, dialogs::kIdEdtName);
    SetWindowTextW(name, L"Renamed");
    if (remove_from) remove_from->Clear();  // deleted meanwhile
    SetFocus(name);
    PostMessageW(name, WM_KEYDOWN, VK_RETURN, 0);
  }
};

TEST_F(SetShortcutDialog, OkWritesTheItemAndSaves) {
  MutableSettings().IsDeskMode = true;
  OpenerFixture f(folders_);
  ASSERT_NE(f.item, nullptr);
  // The member is static and outlives a test, so it is set here instead of relying on what ran
  // before.
  RenameAndConfirm::remove_from = nullptr;
  SetTimer(nullptr, 0, 100, &RenameAndConfirm::Tick);
  f.opener->OpenItemSettings(*f.item);
  EXPECT_EQ(f.item->text, L"Renamed");
  EXPECT_NE(f.files.saved.find("text=\"Renamed\""), std::string::npos) << f.files.saved;
  // The loaded XML had no showCmd, so finding it here shows that OK wrote the item's settings out,
  // not just the changed text.
  EXPECT_NE(f.files.saved.find("showCmd=\"1\""), std::string::npos) << f.files.saved;
  EXPECT_GT(f.view.shown, 0);
  EXPECT_EQ(f.opener->Dialog(), nullptr);
}

TEST_F(SetShortcutDialog, AnItemDeletedWhileTheDialogRanGetsNothing) {
  MutableSettings().IsDeskMode = true;
  OpenerFixture f(folders_);
  ASSERT_NE(f.item, nullptr);
  // Holding a share keeps the record alive after the list is cleared, so the reference given to
  // the opener and the checks below stay valid.
  const std::shared_ptr<TscItemData> kept = f.items.begin()->item;  // the record outlives its list entry
  RenameAndConfirm::remove_from = &f.items;
  SetTimer(nullptr, 0, 100, &RenameAndConfirm::Tick);
  f.opener->OpenItemSettings(*kept);
  // Cleared before the fixture goes, so that no later tick reaches a list that no longer exists.
  RenameAndConfirm::remove_from = nullptr;
  EXPECT_EQ(kept->text, L"Old");
  // The dialog did end with OK, yet nothing was written or shown: being gone from the list is
  // enough to stop the opener.
  EXPECT_EQ(f.files.saves, 0);
  EXPECT_EQ(f.view.shown, 0);
}

}  // namespace
}  // namespace nimbril::testing
