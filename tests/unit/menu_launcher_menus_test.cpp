/*
 * Checks the launcher's main menu and icon menu as plain row data. A factory builds a MenuModel, a
 * prepare pass changes that model in place from the launcher's state or the clicked item, and
 * ShownRows then decides which rows a user would see. The prepare pass takes two callbacks, one
 * translating captions and one telling whether a row's action is available; tests that care about
 * neither pass Identity and AllAvailable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/language_table.h"
#include "menus/launcher_menu_model.h"

namespace nimbril {
namespace {

// Hands the key back as the caption, so captions expected after this translator are the English
// keys themselves.
std::wstring Identity(std::wstring_view key) { return std::wstring(key); }

bool AllAvailable(const MenuRow&) { return true; }

// ShownRows yields indices into rows(), turned into component names here so that a failure prints
// readable lists. An empty parent asks for the top level, a component name for that row's submenu.
std::vector<std::string> ShownComponents(const MenuModel& menu, std::string_view parent) {
  std::vector<std::string> out;
  for (std::size_t i : ShownRows(menu, parent)) out.push_back(menu.rows()[i].component);
  return out;
}

// Sets just the two sizes; the other fields keep their MainMenuState defaults, which the unchecked
// half of the popup test relies on.
MainMenuState StateWithSize(int icon_size, int custom) {
  MainMenuState state;
  state.icon_size = icon_size;
  state.custom_icon_size = custom;
  return state;
}

TEST(LauncherMenus, MainMenuShowsItsRowsInOrderWithoutTheHiddenOnes) {
  const MenuModel pm = MakeMainMenu();
  EXPECT_EQ(ShownComponents(pm, ""),
            (std::vector<std::string>{"Add1", "View1", "N7", "DeskMode1", "BackupRestore2", "Options1", "N8",
                                      "ReLoad1", "Close1"}));
  EXPECT_EQ(ShownComponents(pm, "Add1"), (std::vector<std::string>{"windowMode1", "n11", "mSystem", "File1",
                                                                    "Folder1", "WebURL1", "N3", "Page1"}));
  EXPECT_EQ(ShownComponents(pm, "View1"),
            (std::vector<std::string>{"LargeIcon1", "MediumIcon1", "SmallIcon1", "CustomSize1", "N2",
                                      "AutoArrangeIconsByUsage1", "EditMode1", "RefreshBackground1",
                                      "BackgroundBlur1", "Hide1", "SetAsDefaultPage1", "windowMode2"}));
  EXPECT_EQ(ShownComponents(pm, "mSystem").size(), 16u);
  EXPECT_TRUE(ShownComponents(pm, "ntest").empty());
  // Hidden rows exist for the caption pass, but nothing runs the test rows.
  for (const char* hidden : {"AddPage1", "AutoArrangeIcons2", "Refresh2", "SystemMenu2", "Properties2", "Update1",
                             "About2", "ntest", "Refresh1", "RealTimeMode1", "FullScreen1"}) {
    // Has to end the test on a missing row, because the next line dereferences the same lookup.
    ASSERT_NE(pm.Find(hidden), nullptr) << hidden;
    EXPECT_TRUE(pm.Find(hidden)->hidden) << hidden;
  }
  EXPECT_EQ(pm.Find("RealTimeMode1")->handler, MenuHandler::kNone);
}

TEST(LauncherMenus, AddRowsCarryTheirTagsAndHints) {
  const MenuModel pm = MakeMainMenu();
  struct Case {
    const char* component;
    AddKind kind;
    const wchar_t* hint;
  };
  // These rows share one click handler, so tag and hint are what tells them apart: the three
  // system items have the same tag and differ by hint alone.
  const Case cases[] = {
      {"File1", AddKind::kFile, L""},
      {"Folder1", AddKind::kFolder, L""},
      {"WebURL1", AddKind::kWebAddress, L"http://"},
      {"Computer1", AddKind::kSystemItem, L"Computer"},
      {"CloseMonitor1", AddKind::kSystemItem, L"CloseMonitor"},
      {"ControlPanel1", AddKind::kSystemItem, L"ControlPanel"},
      {"InternetExplorer1", AddKind::kHomePage, L"IE"},
      {"Browser1", AddKind::kHomePage, L"Browser"},
  };
  for (const Case& c : cases) {
    const MenuRow* row = pm.Find(c.component);
    ASSERT_NE(row, nullptr) << c.component;
    EXPECT_EQ(row->handler, MenuHandler::kFile1Click) << c.component;
    EXPECT_EQ(row->tag, static_cast<int>(c.kind)) << c.component;
    EXPECT_EQ(row->hint, c.hint) << c.component;
  }
}

TEST(LauncherMenus, SizeRowsCarryTheCheckMarkOfTheCurrentSize) {
  struct Case {
    int size;
    const char* checked;
  };
  // 60, 72 and 100 belong to the fixed rows. 80 matches none of them but equals the custom size
  // passed below, so the mark goes to CustomSize1.
  const Case cases[] = {{60, "SmallIcon1"}, {72, "MediumIcon1"}, {100, "LargeIcon1"}, {80, "CustomSize1"}};
  for (const Case& c : cases) {
    MenuModel pm = MakeMainMenu();
    PrepareMainMenu(pm, StateWithSize(c.size, 80), &Identity, &AllAvailable);
    for (const char* size_row : {"SmallIcon1", "MediumIcon1", "LargeIcon1", "CustomSize1"}) {
      EXPECT_EQ(pm.Find(size_row)->checked, std::string(size_row) == c.checked) << c.size << " " << size_row;
    }
  }
  MenuModel pm = MakeMainMenu();
  PrepareMainMenu(pm, StateWithSize(80, 80), &Identity, &AllAvailable);
  EXPECT_EQ(pm.Find("CustomSize1")->caption, L"&Custom Size(80)");
  EXPECT_EQ(pm.Find("CustomSize1")->tag, 3);
}

TEST(LauncherMenus, PopupChecksTheModesAndTheDefaultPage) {
  MenuModel pm = MakeMainMenu();
  MainMenuState state = StateWithSize(100, 60);
  state.edit_mode = true;
  state.desk_mode = true;
  state.background_blur = true;
  state.auto_arrange_by_usage = true;
  state.current_page = 2;
  state.default_page = 2;
  PrepareMainMenu(pm, state, &Identity, &AllAvailable);
  for (const char* on : {"EditMode1", "DeskMode1", "BackgroundBlur1", "AutoArrangeIconsByUsage1", "SetAsDefaultPage1"}) {
    EXPECT_TRUE(pm.Find(on)->checked) << on;
  }
  // A fresh state clears the four flags and puts default_page back to its initial value, which has
  // to differ from the page 1 set next. The model is the one already prepared above, so the second
  // pass must also take old marks off.
  state = StateWithSize(100, 60);
  state.current_page = 1;
  PrepareMainMenu(pm, state, &Identity, &AllAvailable);
  for (const char* off : {"EditMode1", "DeskMode1", "BackgroundBlur1", "AutoArrangeIconsByUsage1", "SetAsDefaultPage1"}) {
    EXPECT_FALSE(pm.Find(off)->checked) << off;
  }
}

TEST(LauncherMenus, RowsWhoseDialogIsMissingStayPresentAndGreyed) {
  MenuModel pm = MakeMainMenu();
  // Availability is judged by handler, not by component name; the two refused handlers belong to
  // Options1 and BackupRestore2.
  const auto no_dialogs = [](const MenuRow& row) {
    return row.handler != MenuHandler::kOptions2Click && row.handler != MenuHandler::kBackupRestore1Click;
  };
  PrepareMainMenu(pm, StateWithSize(100, 60), &Identity, no_dialogs);
  EXPECT_FALSE(pm.Find("Options1")->enabled);
  EXPECT_FALSE(pm.Find("BackupRestore2")->enabled);
  EXPECT_TRUE(pm.Find("ReLoad1")->enabled);
  const std::vector<std::string> top = ShownComponents(pm, "");
  EXPECT_NE(std::find(top.begin(), top.end(), "Options1"), top.end());
}

TEST(LauncherMenus, IconMenuOffersWhatTheItemAllows) {
  struct Case {
    const wchar_t* path;
    bool is_folder;
    bool clear_recycle_bin;
    bool shell_menu;
    bool find_location;
  };
  // The recycle bin names match by exact case: "RecycleBin" offers the clear row, while
  // "recyclebin" gets the same rows as an ordinary path. The built-in names are matched more
  // loosely, since " ie " and "closemonitor " still count despite spaces and case; they lose the
  // shell rows but keep FindLocation1. A folder loses both.
  const Case cases[] = {
      {L"RecycleBin", false, true, true, true},
      {L"recyclebin", false, false, true, true},
      {L"回收站", false, true, true, true},
      {L"::{645FF040-5081-101B-9F08-00AA002F954E}", false, true, true, true},
      {L"::{645ff040-5081-101b-9f08-00aa002f954e}", false, false, true, true},
      {L"C:\\Tools\\app.exe", false, false, true, true},
      {L"", true, false, false, false},
      {L" ie ", false, false, false, true},
      {L"Internet Explorer", false, false, false, true},
      {L"browser", false, false, false, true},
      {L"CloseMonitor", false, false, false, true},
      {L"closemonitor ", false, false, false, true},
  };
  for (const Case& c : cases) {
    MenuModel menu = MakeIconMenu();
    PrepareIconMenu(menu, c.is_folder, c.path, &Identity, &AllAvailable);
    const std::vector<std::string> shown = ShownComponents(menu, "");
    auto has = [&](const char* component) { return std::find(shown.begin(), shown.end(), component) != shown.end(); };
    EXPECT_EQ(has("ClearRecycleBin1"), c.clear_recycle_bin) << c.path;
    EXPECT_EQ(has("SystemMenu1"), c.shell_menu) << c.path;
    EXPECT_EQ(has("Properties1"), c.shell_menu) << c.path;
    EXPECT_EQ(has("FindLocation1"), c.find_location) << c.path;
    EXPECT_TRUE(has("Open1") && has("Delete1") && has("ShortcutSettings1")) << c.path;
    EXPECT_FALSE(has("Refreshicon1"));
  }
}

TEST(LauncherMenus, FolderMenuReadsFolderSettingsAndHasNoDoubleSeparator) {
  // The table is read from UTF-8 bytes with a byte order mark, a [Lang] section and CRLF line
  // ends; the ampersand is part of the key.
  const LanguageTable table = LanguageTable::FromBytes(
      "\xEF\xBB\xBF[Lang]\r\n&Folder Settings=文件夹设置(&F)\r\n&Shortcut Settings=快捷方式设置(&S)\r\n");
  const auto translate = [&table](std::wstring_view key) { return table.Translate(key); };
  MenuModel menu = MakeIconMenu();
  PrepareIconMenu(menu, /*is_folder=*/true, L"", translate, &AllAvailable);
  EXPECT_EQ(menu.Find("ShortcutSettings1")->caption, L"文件夹设置(&F)");
  EXPECT_EQ(ShownComponents(menu, ""), (std::vector<std::string>{"Open1", "N10", "Delete1", "ShortcutSettings1"}));
  EXPECT_TRUE(menu.Find("Open1")->default_item);
  // Prepares the same model again, now for a file. The caption is chosen on each pass, so the
  // folder text from the first one must give way.
  PrepareIconMenu(menu, /*is_folder=*/false, L"C:\\a.txt", translate, &AllAvailable);
  EXPECT_EQ(menu.Find("ShortcutSettings1")->caption, L"快捷方式设置(&S)");
}

TEST(LauncherMenus, ShownRowsDropsSeparatorsAtTheEndsAndInARow) {
  std::vector<MenuRow> rows;
  for (const auto& [component, caption] : std::vector<std::pair<std::string, std::wstring>>{
           {"s0", L"-"}, {"a", L"A"}, {"s1", L"-"}, {"b", L"B"}, {"s2", L"-"}, {"s3", L"-"}, {"c", L"C"}, {"s4", L"-"}}) {
    MenuRow row;
    row.component = component;
    row.caption = caption;
    rows.push_back(row);
  }
  MenuModel menu(std::move(rows));
  // With b hidden, s1, s2 and s3 stand in a row between a and c, and the first of the run is kept.
  // s0 leads and s4 trails, so both go, which leaves a, s1, c.
  menu.Find("b")->visible = false;
  EXPECT_EQ(ShownComponents(menu, ""), (std::vector<std::string>{"a", "s1", "c"}));
}

TEST(LauncherMenus, ChosenFolderGetsOneTrailingBackslash) {
  EXPECT_EQ(FolderItemPath(L"C:\\Games"), L"C:\\Games\\");
  // A drive root already ends in a backslash and must not get a second one.
  EXPECT_EQ(FolderItemPath(L"C:\\"), L"C:\\");
  EXPECT_EQ(FolderItemPath(L"\\\\srv\\share"), L"\\\\srv\\share\\");
}

TEST(LauncherMenus, TheMainMenuCaptionsComeFromTheTable) {
  const LanguageTable table = LanguageTable::FromBytes(
      "\xEF\xBB\xBF[Lang]\r\n&Large Icon=大图标(&L)\r\nComputer=计算机\r\n&System=系统(&S)\r\n&New Page=新建页面(&N)\r\n");
  MenuModel pm = MakeMainMenu();
  const MenuTranslator translator{[&table](std::wstring_view key) { return table.Translate(key); },
                                  [](std::wstring_view, std::wstring_view fallback) { return std::wstring(fallback); }};
  (void)TranslateMenus({&pm}, translator);
  EXPECT_EQ(pm.Find("LargeIcon1")->caption, L"大图标(&L)");
  EXPECT_EQ(pm.Find("Computer1")->caption, L"计算机");
  EXPECT_EQ(pm.Find("Computer1")->hint, L"Computer");  // the path stays English
  EXPECT_EQ(pm.Find("mSystem")->caption, L"系统(&S)");
  EXPECT_EQ(pm.Find("Page1")->caption, L"新建页面(&N)");
  // The table has no entry for this key, so the caption stays the key itself instead of going
  // empty.
  EXPECT_EQ(pm.Find("Options1")->caption, L"&Settings");
}

}  // namespace
}  // namespace nimbril
