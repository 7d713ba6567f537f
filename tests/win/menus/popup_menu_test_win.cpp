// The Win32 menus built from the launcher's menu models: submenus where the model
// nests rows, separators only between rows, check marks, greyed rows and the bold
// default row.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "menus/launcher_menu_model.h"
#include "menus/popup_menu_win.h"

namespace nimbril {
namespace {

std::wstring TextAt(HMENU menu, int position) {
  wchar_t text[128]{};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
  return text;
}

UINT StateAt(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
  return info.fState | info.fType;
}

int RowOf(const MenuModel& model, std::string_view component) {
  for (std::size_t i = 0; i < model.rows().size(); ++i) {
    if (model.rows()[i].component == component) return static_cast<int>(i);
  }
  return -1;
}

std::wstring Same(std::wstring_view key) { return std::wstring(key); }

TEST(PopupMenu, MainMenuNestsAddSystemAndViewAndKeepsTheHiddenRowsOut) {
  MenuModel pm = MakeMainMenu();
  MainMenuState state;
  state.icon_size = 72;
  state.custom_icon_size = 80;
  PrepareMainMenu(pm, state, &Same, [](const MenuRow& row) { return row.handler != MenuHandler::kOptions2Click; });
  const UniqueMenu menu = BuildPopupMenu(pm);
  ASSERT_TRUE(menu);

  // Add, View, -, Desk Mode, Backup/Restore, Options, -, ReLoad, Exit.
  ASSERT_EQ(GetMenuItemCount(menu.get()), 9);
  EXPECT_EQ(TextAt(menu.get(), 0), L"Add");
  EXPECT_TRUE(StateAt(menu.get(), 2) & MFT_SEPARATOR);
  EXPECT_EQ(TextAt(menu.get(), 8), L"&Exit");
  EXPECT_EQ(GetMenuItemID(menu.get(), 8), MenuRowId(static_cast<std::size_t>(RowOf(pm, "Close1"))));
  EXPECT_TRUE(StateAt(menu.get(), 5) & MFS_GRAYED) << "Options waits for its dialog";
  EXPECT_FALSE(StateAt(menu.get(), 7) & MFS_GRAYED);

  HMENU add = GetSubMenu(menu.get(), 0);
  ASSERT_NE(add, nullptr);
  // Window Mode, -, System, File, Folder, Web URL, -, Page (not "&Add Page").
  ASSERT_EQ(GetMenuItemCount(add), 8);
  HMENU system = GetSubMenu(add, 2);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetMenuItemCount(system), 16);
  EXPECT_EQ(TextAt(system, 0), L"Computer");
  EXPECT_EQ(GetMenuItemID(system, 0), MenuRowId(static_cast<std::size_t>(RowOf(pm, "Computer1"))));

  HMENU view = GetSubMenu(menu.get(), 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetMenuItemCount(view), 12);
  EXPECT_FALSE(StateAt(view, 0) & MFS_CHECKED) << "Large";
  EXPECT_TRUE(StateAt(view, 1) & MFS_CHECKED) << "Medium: 72";
  EXPECT_EQ(TextAt(view, 3), L"&Custom Size(80)");
}

TEST(PopupMenu, IconMenuOfAFolderHasOneSeparatorAndABoldOpen) {
  MenuModel pm_icon = MakeIconMenu();
  PrepareIconMenu(pm_icon, /*is_folder=*/true, L"", &Same, [](const MenuRow&) { return true; });
  const UniqueMenu menu = BuildPopupMenu(pm_icon);
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu.get()), 4);  // Open, -, Delete, Folder Settings
  EXPECT_EQ(TextAt(menu.get(), 0), L"Open");
  EXPECT_TRUE(StateAt(menu.get(), 0) & MFS_DEFAULT);
  EXPECT_TRUE(StateAt(menu.get(), 1) & MFT_SEPARATOR);
  EXPECT_EQ(TextAt(menu.get(), 3), L"&Folder Settings");
}

}  // namespace
}  // namespace nimbril
