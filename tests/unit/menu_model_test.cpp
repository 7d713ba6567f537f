/*
 * Checks the tray menu's rows and how their captions are translated. MakeTrayMenu builds the rows
 * with English captions, TranslateMenus rewrites them in place through the two callbacks that
 * TranslatorOf wraps around a LanguageTable, and it returns the texts that belong to no menu row.
 * PrepareTrayMenu then sets what depends on the launcher's state just before a popup. The tests
 * look rows up by component name, so only the first one depends on row order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/language_table.h"
#include "base/text.h"
#include "menus/menu_model.h"

namespace nimbril {
namespace {

// A few lines of the shipped Chinese table, as its file carries them.
constexpr char kChineseTable[] =
    "\xEF\xBB\xBF[Lang]\r\n"
    "LangName=简体中文\r\n"
    "DesktopRightClickMenuItemName=Nimbril 启动器\r\n"
    "SendTo Nimbril=发送到 Nimbril\r\n"
    "NewFolder=新建文件夹\r\n"
    "&Show Nimbril=显示 Nimbril(&S)\r\n"
    "&Hide Nimbril=隐藏 Nimbril(&H)\r\n"
    "&Settings=设置(&S)\r\n"
    "&Desk Mode=桌面模式(&D)\r\n"
    "Backup/Restore=备份/还原\r\n"
    "&Check New Version=检查新版本(&C)\r\n"
    "&About=关于(&A)\r\n"
    "&ReLoad=重新加载(&R)\r\n"
    "&Exit=退出(&X)\r\n"
    "Auto Arrange Icons By App Usage=按程序使用频率自动排列图标\r\n"
    "Window Mode(Drag&&Drop to add file/folder)=窗口模式(拖放添加文件/文件夹)\r\n";

// Both callbacks hold a reference to the table, so it must outlive the translator; a temporary
// table would leave them dangling.
MenuTranslator TranslatorOf(const LanguageTable& table) {
  return {[&table](std::wstring_view key) { return table.Translate(key); },
          [&table](std::wstring_view entry, std::wstring_view fallback) {
            // The order of arguments is swapped here: the callback gets the entry first, whereas
            // Translate takes the fallback text first and the entry name last.
            return table.Translate(fallback, kLanguageSection, entry);
          }};
}

std::wstring Caption(const MenuModel& menu, std::string_view component) {
  const MenuRow* row = menu.Find(component);
  return row ? row->caption : L"<none>";
}

TEST(MenuModel, TrayMenuHasItsRowsInOrderWithTheirHandlers) {
  const MenuModel tray = MakeTrayMenu();
  std::vector<std::string> components;
  for (const MenuRow& row : tray.rows()) components.push_back(row.component);
  EXPECT_EQ(components, (std::vector<std::string>{"ShowVeltrane1", "Options2", "N6", "DeskMode2", "SilenceMode1",
                                                  "BackupRestore1", "Update2", "About1", "N5", "Reload2", "Exit1"}));
  EXPECT_TRUE(tray.Find("SilenceMode1")->hidden);
  EXPECT_TRUE(tray.Find("N6")->separator());
  EXPECT_EQ(tray.Find("About1")->tag, 5);
  // About1 and Options2 can share a click handler because the tag tells them apart: 5 for About1,
  // 0 for Options2.
  EXPECT_EQ(tray.Find("About1")->handler, MenuHandler::kOptions2Click);
  EXPECT_EQ(tray.Find("Options2")->tag, 0);
  EXPECT_EQ(tray.Find("Exit1")->handler, MenuHandler::kClose1Click);
}

TEST(MenuModel, TranslatesTheTrayWithTheChineseTableAndItsSpecials) {
  const LanguageTable table = LanguageTable::FromBytes(kChineseTable);
  MenuModel tray = MakeTrayMenu();
  // Rows of the main menu share the pass; only those present are touched.
  MenuModel main({MenuRow{"windowMode1", L"x"}, MenuRow{"windowMode2", L"y"},
                  MenuRow{"AutoArrangeIconsByUsage1", L"z"}, MenuRow{"Options1", L"o"}});
  // One call takes both menus, and neither has to contain every row the pass knows about.
  const TranslatedShellTexts texts = TranslateMenus({&tray, &main}, TranslatorOf(table));

  EXPECT_EQ(Caption(tray, "ShowVeltrane1"), L"显示 Nimbril(&S)");
  // Options2 and Options1 use the same table entry, but the tray row gets "..." added after
  // translation, so the dots are not part of the key.
  EXPECT_EQ(Caption(tray, "Options2"), L"设置(&S)...");
  EXPECT_EQ(Caption(main, "Options1"), L"设置(&S)");
  EXPECT_EQ(Caption(tray, "DeskMode2"), L"桌面模式(&D)");
  EXPECT_EQ(Caption(tray, "BackupRestore1"), L"备份/还原");
  EXPECT_EQ(Caption(tray, "Update2"), L"检查新版本(&C)");
  EXPECT_EQ(Caption(tray, "About1"), L"关于(&A)");
  EXPECT_EQ(Caption(tray, "Reload2"), L"重新加载(&R)");
  EXPECT_EQ(Caption(tray, "Exit1"), L"退出(&X)");
  EXPECT_EQ(Caption(tray, "SilenceMode1"), L"&Silence Mode");  // no entry: the key itself
  EXPECT_EQ(Caption(tray, "N5"), L"-");
  // The table's key and text carry no ampersand for this row; the leading one is added to the
  // translated text.
  EXPECT_EQ(Caption(main, "AutoArrangeIconsByUsage1"), L"&按程序使用频率自动排列图标");
  // The doubled ampersand belongs to the lookup key, where it must match the table exactly; the
  // Chinese text has none.
  EXPECT_EQ(Caption(main, "windowMode1"), L"窗口模式(拖放添加文件/文件夹)");
  EXPECT_EQ(Caption(main, "windowMode2"), Caption(main, "windowMode1"));

  EXPECT_EQ(texts.desktop_menu_caption, L"Nimbril 启动器");
  EXPECT_EQ(texts.send_to_caption, L"发送到 Nimbril");
  EXPECT_EQ(texts.new_folder_name, L"新建文件夹");
  EXPECT_EQ(texts.language_name, L"简体中文");
}

TEST(MenuModel, AnEmptyTableKeepsTheEnglishKeys) {
  const LanguageTable table;
  MenuModel tray = MakeTrayMenu();
  const TranslatedShellTexts texts = TranslateMenus({&tray}, TranslatorOf(table));
  EXPECT_EQ(Caption(tray, "Options2"), L"&Settings...");
  EXPECT_EQ(Caption(tray, "Exit1"), L"&Exit");
  // This fallback is a text of its own, not the entry name DesktopRightClickMenuItemName, whereas
  // a missing LangName entry yields its own name.
  EXPECT_EQ(texts.desktop_menu_caption, L"Veltrane");
  EXPECT_EQ(texts.language_name, L"LangName");
}

TEST(MenuModel, TrayPopupSaysWhatAClickDoesAndChecksDeskMode) {
  const LanguageTable table = LanguageTable::FromBytes(kChineseTable);
  auto translate = [&table](std::wstring_view key) { return table.Translate(key); };
  MenuModel tray = MakeTrayMenu();
  // The caption names the action a click will perform, so a visible launcher gives the Hide text.
  PrepareTrayMenu(tray, /*launcher_showing=*/true, /*desk_mode=*/false, translate);
  EXPECT_EQ(Caption(tray, "ShowVeltrane1"), L"隐藏 Nimbril(&H)");
  EXPECT_FALSE(tray.Find("DeskMode2")->checked);
  // The second call works on the same model, which shows that caption and check mark are set
  // afresh from the arguments each time.
  PrepareTrayMenu(tray, false, true, translate);
  EXPECT_EQ(Caption(tray, "ShowVeltrane1"), L"显示 Nimbril(&S)");
  EXPECT_TRUE(tray.Find("DeskMode2")->checked);
}

}  // namespace
}  // namespace nimbril
