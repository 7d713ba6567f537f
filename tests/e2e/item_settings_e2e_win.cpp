// "Shortcut Settings" from an icon's right-click menu, as a user meets it: the
// dialog opens over the launcher, Enter applies what the boxes hold, Esc changes
// nothing (not even a folder's picture chosen meanwhile), and shortcut files
// dropped from the shell land in the links folder without replacing each other.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <string>

#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"
#include "support/shell_drag_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The first slot's icon at 1920 x 1080 with the default grid, and the empty background.
constexpr int kIconCentreX = 130;
constexpr int kIconCentreY = 140;
constexpr int kBackgroundX = 960;
constexpr int kBackgroundY = 900;
// The dialog's name box and its icon area, in its client pixels.
constexpr int kIdEdtPath = 201;
constexpr int kIdEdtName = 203;
constexpr int kIconAreaX = 104;
constexpr int kIconAreaY = 130;

constexpr char kOneItem[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>"
    "<item text=\"App 0\" path=\"C:\\nimbril-e2e\\App0.exe\" page=\"0\" index=\"0\"/>"
    "</shortcuts>";
constexpr char kOneFolder[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>"
    "<item text=\"Games\" isFolder=\"true\" folderGUID=\"{0F0F0F0F-1111-2222-3333-444455556666}\" "
    "customfolderIcon=\"true\" page=\"0\" index=\"0\">"
    "<item text=\"One\" path=\"C:\\nimbril-e2e\\One.exe\"/><item text=\"Two\" path=\"C:\\nimbril-e2e\\Two.exe\" "
    "index=\"1\"/></item></shortcuts>";
constexpr char kFolderPicture[] = "the folder's own picture, as the user chose it";

POINT ClientPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

class ItemSettingsEndToEnd : public LauncherEndToEnd {
 protected:
  void SetUp() override { ole_ = SUCCEEDED(OleInitialize(nullptr)); }
  void TearDown() override {
    LauncherEndToEnd::TearDown();
    if (ole_) OleUninitialize();
  }

  void Start(const char* items) {
    ASSERT_TRUE(WriteBytes(install_.items_file(), items));
    MoveMouse(kBackgroundX, kBackgroundY);
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpUntil([&] { return GetForegroundWindow() == window_; }, 5s);
    PumpFor(1500ms);
  }

  HWND Dialog() const {
    const HWND dialog = FindWindowOfProcess(L"TfrmSetShortcut", launcher_.id());
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
  }

  // Right click on the first icon, then the menu's last row ("&Shortcut Settings" or
  // "&Folder Settings"); Wine can drop a click while it activates a window, so up
  // to three tries.
  HWND OpenSettings() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      RightClick(kIconCentreX, kIconCentreY);
      if (!PumpUntil(&PopupMenuShows, 2s)) continue;
      PumpFor(300ms);
      PressKey(VK_UP);
      PumpFor(250ms);
      PressKey(VK_RETURN);
      HWND dialog = nullptr;
      if (PumpUntil([&] { return (dialog = Dialog()) != nullptr; }, 5s)) {
        PumpFor(500ms);
        return dialog;
      }
    }
    return nullptr;
  }

  // Puts the keyboard into the name box with a real click.
  static void ClickNameBox(HWND dialog) {
    const HWND name = GetDlgItem(dialog, kIdEdtName);
    RECT box{};
    GetWindowRect(name, &box);
    SetForegroundWindow(dialog);
    PumpFor(200ms);
    ClickAt(box.right - 6, (box.top + box.bottom) / 2);
    PumpFor(200ms);
  }

  // Presses the key into the dialog until it has gone (a key can be lost too).
  bool PressUntilClosed(HWND dialog, WORD key) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickNameBox(dialog);
      PressKey(key);
      if (PumpUntil([&] { return Dialog() == nullptr; }, 3s)) return true;
    }
    return false;
  }

  // Drags the files from the shell onto the dialog's icon area.
  static void DropOnIconArea(HWND dialog, const std::wstring& file) {
    const POINT at = ClientPoint(dialog, kIconAreaX, kIconAreaY);
    MoveMouse(at.x, at.y);
    PumpFor(100ms);
    StandInData data(CF_HDROP, {file}, L"");
    // The drag loop looks at the source only when input arrives; over another
    // process nothing else wakes it, so a hand that holds still keeps it awake.
    std::atomic<bool> dragging{true};
    std::thread nudge([&] {
      for (int i = 0; i < 150 && dragging; ++i) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        SendInput(1, &input, sizeof(INPUT));
        Sleep(20);
      }
    });
    (void)DropAtScreenPoint(at, &data);
    dragging = false;
    nudge.join();
    PumpFor(300ms);
  }

  // The box's text across processes (GetWindowText would give only a caption).
  static std::wstring BoxText(HWND dialog, int id) {
    wchar_t text[256] = {};
    SendMessageW(GetDlgItem(dialog, id), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
  }
  static std::wstring NameText(HWND dialog) { return BoxText(dialog, kIdEdtName); }
  static std::wstring PathText(HWND dialog) { return BoxText(dialog, kIdEdtPath); }

  std::string Items() const { return ReadBytes(install_.items_file()); }
  std::wstring Links() const { return install_.data_root() + L"Shortcuts\\Links\\"; }

  bool ole_ = false;
};

TEST_F(ItemSettingsEndToEnd, EnterAppliesTheBoxesToTheItemsFile) {
  ASSERT_NO_FATAL_FAILURE(Start(kOneItem));
  const HWND dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 466);
  EXPECT_EQ(client.bottom, 259);
  EXPECT_EQ(NameText(dialog), L"App 0");
  ClickNameBox(dialog);
  TypeText(L" renamed");
  ASSERT_TRUE(PressUntilClosed(dialog, VK_RETURN)) << "Enter left the dialog open";
  EXPECT_TRUE(PumpUntil([&] { return Items().find("text=\"App 0 renamed\"") != std::string::npos; }, 5s))
      << Items();
  EXPECT_NE(Items().find("showCmd=\"1\""), std::string::npos) << Items();
  EXPECT_NE(Items().find("path=\"C:\\nimbril-e2e\\App0.exe\""), std::string::npos) << Items();
}

TEST_F(ItemSettingsEndToEnd, EscWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(kOneItem));
  PumpFor(1s);
  const std::string before = Items();
  const HWND dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  ClickNameBox(dialog);
  TypeText(L" changed");
  ASSERT_TRUE(PressUntilClosed(dialog, VK_ESCAPE)) << "Esc left the dialog open";
  PumpFor(1s);
  EXPECT_EQ(Items(), before);
}

TEST_F(ItemSettingsEndToEnd, AFolderPictureThenEscLeavesTheFolderIconFileAsItWas) {
  const std::wstring folders = install_.data_root() + L"Shortcuts\\Icons\\Folders\\";
  const std::wstring picture = folders + L"{0F0F0F0F-1111-2222-3333-444455556666}.png";
  CreateDirectoryW((install_.data_root() + L"Shortcuts\\Icons").c_str(), nullptr);
  CreateDirectoryW(folders.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(picture, kFolderPicture));
  const std::wstring chosen = install_.folder() + L"star.png";
  ASSERT_TRUE(CopyFileW((install_.folder() + L"Res\\Images\\defaultIcon.png").c_str(), chosen.c_str(), FALSE));
  ASSERT_NO_FATAL_FAILURE(Start(kOneFolder));
  PumpFor(1s);
  const std::string before = Items();
  const HWND dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  EXPECT_EQ(NameText(dialog), L"Games");
  // A picture dropped in folder mode is chosen as the folder's picture: it waits
  // beside the folder's icon file until OK.
  const std::wstring pending = picture + L".pending";
  for (int attempt = 0; attempt < 3 && GetFileAttributesW(pending.c_str()) == INVALID_FILE_ATTRIBUTES; ++attempt) {
    DropOnIconArea(dialog, chosen);
  }
  ASSERT_NE(GetFileAttributesW(pending.c_str()), INVALID_FILE_ATTRIBUTES) << "the drop did not arrive";
  EXPECT_EQ(ReadBytes(picture), kFolderPicture);
  ASSERT_TRUE(PressUntilClosed(dialog, VK_ESCAPE)) << "Esc left the dialog open";
  PumpFor(1s);
  EXPECT_EQ(ReadBytes(picture), kFolderPicture);
  EXPECT_EQ(GetFileAttributesW(pending.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Items(), before);
}

TEST_F(ItemSettingsEndToEnd, DroppedShortcutFilesGetBareNamesAndTwoOfOneNameGiveTwoFiles) {
  const std::wstring first_folder = install_.folder() + L"one\\";
  const std::wstring second_folder = install_.folder() + L"two\\";
  ASSERT_TRUE(CreateDirectoryW(first_folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(second_folder.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(first_folder + L"Tool.lnk", "the first shortcut"));
  ASSERT_TRUE(WriteBytes(second_folder + L"Tool.lnk", "the second shortcut"));
  ASSERT_NO_FATAL_FAILURE(Start(kOneItem));

  const struct {
    std::wstring file;
    const wchar_t* bare_name;
    const char* stored;
  } drops[] = {{first_folder + L"Tool.lnk", L"Tool.lnk", "path=\"Tool.lnk\""},
               {second_folder + L"Tool.lnk", L"Tool (2).lnk", "path=\"Tool (2).lnk\""}};
  for (const auto& drop : drops) {
    const HWND dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr) << "no settings dialog";
    for (int attempt = 0; attempt < 3 && PathText(dialog) != drop.bare_name; ++attempt) {
      DropOnIconArea(dialog, drop.file);
    }
    EXPECT_EQ(PathText(dialog), drop.bare_name) << "the drop did not arrive";
    EXPECT_EQ(NameText(dialog), L"Tool");
    ASSERT_TRUE(PressUntilClosed(dialog, VK_RETURN));
    EXPECT_TRUE(PumpUntil([&] { return Items().find(drop.stored) != std::string::npos; }, 5s)) << Items();
    // The drag came from another program, which the launcher hides for: it is
    // called up again for the next right click.
    EXPECT_TRUE(IsWindowEnabled(window_));
    if (!IsWindowVisible(window_)) SendCopyData(window_, "show");
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 5s));
    SetForegroundWindow(window_);
    PumpFor(1500ms);
  }
  EXPECT_EQ(ReadBytes(Links() + L"Tool.lnk"), "the first shortcut");
  EXPECT_EQ(ReadBytes(Links() + L"Tool (2).lnk"), "the second shortcut");
}

}  // namespace
}  // namespace nimbril::testing
