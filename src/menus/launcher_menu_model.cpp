#include "menus/launcher_menu_model.h"

#include "launch/item_location.h"
#include "launch/start_plan.h"
#include "view/view_menu_presets.h"

namespace nimbril {
namespace {

MenuRow Row(std::string parent, std::string component, std::wstring caption, MenuHandler handler, int tag = 0,
            std::wstring hint = {}) {
  MenuRow row;
  row.parent = std::move(parent);
  row.component = std::move(component);
  row.caption = std::move(caption);
  row.handler = handler;
  row.tag = tag;
  row.hint = std::move(hint);
  return row;
}

MenuRow Hidden(MenuRow row) {
  row.hidden = true;
  return row;
}

MenuRow SystemItem(std::string component, std::wstring name, int tag = static_cast<int>(AddKind::kSystemItem),
                   std::wstring hint = {}) {
  if (hint.empty()) hint = name;
  return Row("mSystem", std::move(component), std::move(name), MenuHandler::kFile1Click, tag, std::move(hint));
}

void SetChecked(MenuModel& menu, std::string_view component, bool checked) {
  if (MenuRow* row = menu.Find(component)) row->checked = checked;
}

void SetVisible(MenuModel& menu, std::string_view component, bool visible) {
  if (MenuRow* row = menu.Find(component)) row->visible = visible;
}

void ApplyAvailability(MenuModel& menu, const RowAvailable& available) {
  for (MenuRow& row : menu.rows()) row.enabled = !available || available(row);
}

}  // namespace

MenuModel MakeMainMenu() {
  constexpr MenuHandler kNone = MenuHandler::kNone;
  constexpr MenuHandler kFile = MenuHandler::kFile1Click;
  constexpr MenuHandler kSize = MenuHandler::kLargeIcon1Click;
  const int home = static_cast<int>(AddKind::kHomePage);
  std::vector<MenuRow> rows;
  rows.push_back(Row("", "Add1", L"Add", kNone));
  rows.push_back(Row("Add1", "windowMode1", L"Window Mode (Drag&&Drop to add file/folder)",
                     MenuHandler::kwindowMode1Click));
  rows.push_back(Row("Add1", "n11", L"-", kNone));
  rows.push_back(Row("Add1", "mSystem", L"System", kNone));
  rows.push_back(SystemItem("Computer1", L"Computer"));
  rows.push_back(SystemItem("InternetExplorer1", L"Internet Explorer", home, L"IE"));
  rows.push_back(SystemItem("Document1", L"Document"));
  rows.push_back(SystemItem("CloseMonitor1", L"CloseMonitor"));
  rows.push_back(SystemItem("Sleep1", L"Sleep"));
  rows.push_back(SystemItem("Logout1", L"Logout"));
  rows.push_back(SystemItem("Restart1", L"Restart"));
  rows.push_back(SystemItem("Shutdown1", L"Shutdown"));
  rows.push_back(SystemItem("RasLink1", L"RasLink"));
  rows.push_back(SystemItem("Network1", L"Network"));
  rows.push_back(SystemItem("Browser1", L"Browser", home));
  rows.push_back(SystemItem("RecycleBin1", L"RecycleBin"));
  rows.push_back(SystemItem("Desktop1", L"Desktop"));
  rows.push_back(SystemItem("Pictures1", L"Pictures"));
  rows.push_back(SystemItem("Music1", L"Music"));
  rows.push_back(SystemItem("ControlPanel1", L"ControlPanel"));
  rows.push_back(Row("Add1", "File1", L"File", kFile, static_cast<int>(AddKind::kFile)));
  rows.push_back(Row("Add1", "Folder1", L"Folder", kFile, static_cast<int>(AddKind::kFolder)));
  rows.push_back(Row("Add1", "WebURL1", L"Web URL", kFile, static_cast<int>(AddKind::kWebAddress), kWebUrlStart));
  rows.push_back(Row("Add1", "N3", L"-", kNone));
  rows.push_back(Row("Add1", "Page1", L"Page", MenuHandler::kAddPage1Click));
  rows.push_back(Hidden(Row("Add1", "AddPage1", L"&Add Page", MenuHandler::kAddPage1Click)));
  rows.push_back(Row("", "View1", L"&View", kNone));
  rows.push_back(Row("View1", "LargeIcon1", L"&Large Icon", kSize, static_cast<int>(IconSizeTag::Large)));
  rows.push_back(Row("View1", "MediumIcon1", L"&Medium Icon", kSize, static_cast<int>(IconSizeTag::Medium)));
  rows.push_back(Row("View1", "SmallIcon1", L"&Small Icon", kSize, static_cast<int>(IconSizeTag::Small)));
  rows.push_back(Row("View1", "CustomSize1", L"&Custom Size", kSize, static_cast<int>(IconSizeTag::Custom)));
  rows.push_back(Row("View1", "N2", L"-", kNone));
  rows.push_back(Row("View1", "AutoArrangeIconsByUsage1", L"Auto Arrange Icons By Usage",
                     MenuHandler::kAutoArrangeIconsByUsage1Click));
  // Rows that are never shown keep their place for the caption pass; nothing runs them.
  rows.push_back(Hidden(Row("View1", "AutoArrangeIcons2", L"Auto Arrange Icons", kNone)));
  rows.push_back(Row("View1", "EditMode1", L"&Edit Mode", MenuHandler::kEditMode1Click));
  rows.push_back(Row("View1", "RefreshBackground1", L"Refresh Background", MenuHandler::kRefreshBackground1Click));
  rows.push_back(Row("View1", "BackgroundBlur1", L"BackgroundBlur", MenuHandler::kBackgroundBlur1Click));
  rows.push_back(Row("View1", "Hide1", L"&Hide", MenuHandler::kHide1Click));
  rows.push_back(Row("View1", "SetAsDefaultPage1", L"Set As Default Page", MenuHandler::kSetAsDefaultPage1Click));
  rows.push_back(Row("View1", "windowMode2", L"Window Mode", MenuHandler::kwindowMode1Click));
  rows.push_back(Hidden(Row("", "Refresh2", L"Refresh", kNone)));
  rows.push_back(Row("", "N7", L"-", kNone));
  rows.push_back(Hidden(Row("", "SystemMenu2", L"&System Menu", kNone)));
  rows.push_back(Hidden(Row("", "Properties2", L"Properties", kNone)));
  rows.push_back(Row("", "N1", L"-", kNone));
  rows.push_back(Row("", "DeskMode1", L"&Desk Mode", MenuHandler::kDeskMode1Click));
  rows.push_back(Row("", "BackupRestore2", L"Backup/Restore", MenuHandler::kBackupRestore1Click));
  rows.push_back(Row("", "Options1", L"Options", MenuHandler::kOptions2Click, 0));
  rows.push_back(Row("", "N8", L"-", kNone));
  rows.push_back(Hidden(Row("", "Update1", L"Online Update", MenuHandler::kUpdate1Click)));
  rows.push_back(Row("", "ReLoad1", L"&ReLoad", MenuHandler::kReLoad1Click));
  rows.push_back(Hidden(Row("", "About2", L"About", MenuHandler::kOptions2Click, 4)));
  rows.push_back(Row("", "Close1", L"&Exit", MenuHandler::kClose1Click));
  rows.push_back(Hidden(Row("", "ntest", L"test", kNone)));
  rows.push_back(Hidden(Row("ntest", "DisableIconDragMove1", L"Disable Icon Drag and Move", kNone)));
  rows.push_back(Hidden(Row("ntest", "AutoArrangeIcons1", L"Auto Arrange Icons", kNone)));
  rows.push_back(Hidden(Row("ntest", "RealTimeMode1", L"RealTime Mode", kNone)));
  rows.push_back(Hidden(Row("ntest", "ReAlignIcons1", L"ReAlign Icons", kNone)));
  rows.push_back(Hidden(Row("ntest", "Refresh1", L"Refresh", kNone)));
  rows.push_back(Hidden(Row("ntest", "FullScreen1", L"Full Screen", kNone)));
  rows.push_back(Hidden(Row("ntest", "SilenceMode2", L"Silence Mode", kNone)));
  return MenuModel(std::move(rows));
}

MenuModel MakeIconMenu() {
  std::vector<MenuRow> rows;
  MenuRow open = Row("", "Open1", L"Open", MenuHandler::kOpen1Click, static_cast<int>(OpenKind::kActivate));
  open.default_item = true;
  rows.push_back(open);
  rows.push_back(Row("", "ClearRecycleBin1", L"Clear RecycleBin", MenuHandler::kClearRecycleBin1Click));
  rows.push_back(Row("", "FindLocation1", L"Find Location", MenuHandler::kOpen1Click,
                     static_cast<int>(OpenKind::kFindLocation)));
  rows.push_back(Row("", "N10", L"-", MenuHandler::kNone));
  rows.push_back(Row("", "SystemMenu1", L"System Menu", MenuHandler::kSystemMenu1Click));
  rows.push_back(Row("", "Properties1", L"Properties", MenuHandler::kProperties1Click));
  rows.push_back(Hidden(Row("", "N4", L"-", MenuHandler::kNone)));
  rows.push_back(Hidden(Row("", "Refreshicon1", L"Refresh Icon", MenuHandler::kNone)));
  rows.push_back(Row("", "N9", L"-", MenuHandler::kNone));
  rows.push_back(Row("", "Delete1", L"Delete", MenuHandler::kDelete1Click));
  rows.push_back(Row("", "ShortcutSettings1", L"Shortcut Settings", MenuHandler::kOpen1Click,
                     static_cast<int>(OpenKind::kItemSettings)));
  return MenuModel(std::move(rows));
}

void PrepareMainMenu(MenuModel& pm, const MainMenuState& state, const MenuTranslate& translate,
                     const RowAvailable& available) {
  SetChecked(pm, "EditMode1", state.edit_mode);
  SetChecked(pm, "DeskMode1", state.desk_mode);
  SetChecked(pm, "DisableIconDragMove1", state.disable_icon_drag_move);
  SetChecked(pm, "BackgroundBlur1", state.background_blur);
  SetChecked(pm, "AutoArrangeIcons1", state.auto_arrange_icons);
  SetChecked(pm, "AutoArrangeIcons2", state.auto_arrange_icons);
  SetChecked(pm, "AutoArrangeIconsByUsage1", state.auto_arrange_by_usage);
  SetChecked(pm, "RealTimeMode1", state.real_time);
  SetChecked(pm, "FullScreen1", state.full_screen);
  const IconSizeTag size = CheckedIconSizeTag(state.icon_size);
  SetChecked(pm, "LargeIcon1", size == IconSizeTag::Large);
  SetChecked(pm, "SmallIcon1", size == IconSizeTag::Small);
  SetChecked(pm, "MediumIcon1", size == IconSizeTag::Medium);
  SetChecked(pm, "CustomSize1", size == IconSizeTag::Custom);
  if (MenuRow* custom = pm.Find("CustomSize1")) custom->caption = CustomSizeCaption(state.custom_icon_size, translate);
  if (MenuRow* props = pm.Find("Properties2")) {
    props->caption = translate(state.windows_vista_or_later ? L"&Customization" : L"&Properties");
  }
  SetChecked(pm, "SetAsDefaultPage1", IsDefaultPageChecked(state.current_page, state.default_page));
  ApplyAvailability(pm, available);
}

std::wstring FolderItemPath(std::wstring_view folder) {
  std::wstring path(folder);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

bool IsRecycleBinPath(std::wstring_view path) {
  return path == L"RecycleBin" || path == L"回收站" || path == kRecycleBinLocation;
}

void PrepareIconMenu(MenuModel& pm_icon, bool is_folder, std::wstring_view path, const MenuTranslate& translate,
                     const RowAvailable& available) {
  SetVisible(pm_icon, "FindLocation1", !is_folder);
  if (MenuRow* settings = pm_icon.Find("ShortcutSettings1")) {
    settings->caption = translate(is_folder ? L"&Folder Settings" : L"&Shortcut Settings");
  }
  SetVisible(pm_icon, "ClearRecycleBin1", IsRecycleBinPath(path));
  const bool shell_menu = ItemHasShellMenu(is_folder, path);
  SetVisible(pm_icon, "SystemMenu1", shell_menu);
  SetVisible(pm_icon, "Properties1", shell_menu);
  ApplyAvailability(pm_icon, available);
}

}  // namespace nimbril
