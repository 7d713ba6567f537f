#include "menus/launcher_menus_win.h"

#include "app/language.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "items/item_data.h"
#include "menus/backup_dialog_entry.h"
#include "menus/item_settings_entry.h"
#include "menus/options_dialog_entry.h"
#include "menus/popup_menu_win.h"
#include "menus/update_check_entry.h"
#include "toolkit/scene/node.h"
#include "view/background_refresh_win.h"
#include "view/icon_interaction.h"
#include "view/launcher_state.h"
#include "view/launcher_view_win.h"
#include "view/page_navigation.h"

namespace nimbril {
namespace {

std::wstring TranslateKey(std::wstring_view key) { return Translate(key); }

bool WindowsVistaOrLater() {
  // The version the system reports to a manifested program; 6 is Vista.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) return true;
#pragma GCC diagnostic pop
  return info.dwMajorVersion >= 6;
}

}  // namespace

LauncherMenus::LauncherMenus(const LauncherMenusParts& parts)
    : parts_(parts), pm_(MakeMainMenu()), pm_icon_(MakeIconMenu()) {}

void LauncherMenus::OpenIconMenu() { RequestMenu(MenuKind::kIcon); }
void LauncherMenus::OpenMainMenu() { RequestMenu(MenuKind::kMain); }

void LauncherMenus::OpenIconMenu(TscItemData& item, scene::PointF) {
  parts_.interaction.SetContextItem(item);
  RequestMenu(MenuKind::kIcon);
}

void LauncherMenus::OpenMainMenu(scene::PointF) { RequestMenu(MenuKind::kMain); }

void LauncherMenus::RequestMenu(MenuKind kind) {
  if (menu_open_) return;
  // Where the click was, not where the pointer is when the queue gets to it.
  if (!GetCursorPos(&menu_point_)) menu_point_ = POINT{};
  PostMessageW(parts_.owner, kMsgOpenContextMenu, static_cast<WPARAM>(kind), 0);
}

bool LauncherMenus::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
  if (msg != kMsgOpenContextMenu) return false;
  // The launcher may have hidden since the click: no menu over nothing.
  if (menu_open_ || parts_.state.closing || !parts_.program.LauncherShowing()) return true;
  menu_open_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{menu_open_};
  const POINT at = menu_point_;
  GuardCallback([&] {
    if (static_cast<MenuKind>(wp) == MenuKind::kIcon) {
      RunIconMenu(at);
    } else {
      RunMainMenu(at);
    }
  });
  return true;
}

void LauncherMenus::RunMainMenu(POINT at) {
  pmPopup();
  const int chosen = TrackMenuModel(parts_.owner, pm_, at, MenuAlign::kTopLeft);
  pmCloseUp();
  if (chosen < 0) return;
  const MenuRow row = pm_.rows()[static_cast<std::size_t>(chosen)];
  if (row.enabled) RunMenuHandler(row.handler, row.tag, &row);
}

void LauncherMenus::RunIconMenu(POINT at) {
  const TscItemData* item = parts_.interaction.ContextItem();
  if (!item) return;
  pmIconPopup(*item);
  const int chosen = TrackMenuModel(parts_.owner, pm_icon_, at, MenuAlign::kTopLeft);
  if (chosen < 0) return;
  const MenuRow row = pm_icon_.rows()[static_cast<std::size_t>(chosen)];
  if (row.enabled) RunMenuHandler(row.handler, row.tag, &row);
}

void LauncherMenus::pmPopup() {
  const LauncherSettings& s = CurrentSettings();
  MainMenuState state;
  state.edit_mode = parts_.interaction.EditMode();
  state.desk_mode = s.IsDeskMode;
  state.disable_icon_drag_move = s.DisableIconDragMove;
  state.background_blur = s.BackgroundBlur;
  state.auto_arrange_icons = s.AutoArrangeIcons;
  state.auto_arrange_by_usage = s.AutoArrangeIconsByUsage;
  state.real_time = parts_.state.real_time;
  state.full_screen = s.FullScreenMode;
  state.icon_size = s.IconSize;
  state.custom_icon_size = s.CustomIconSize;
  state.current_page = parts_.view.Grid().CurrentPage();
  state.default_page = s.DefPageIndex;
  state.windows_vista_or_later = WindowsVistaOrLater();
  PrepareMainMenu(pm_, state, &TranslateKey, [this](const MenuRow& row) { return RowAvailable(row); });
}

void LauncherMenus::pmCloseUp() {
  // A swipe the menu interrupted leaves the pages between two places.
  LauncherGrid& grid = parts_.view.Grid();
  const float home = PagesContainerLeft(grid.CurrentPage(), grid.PageWidth());
  if (grid.PagesContainer().X() != home && !grid.PageSlideRunning()) grid.SnapToCurrentPage();
}

void LauncherMenus::pmIconPopup(const TscItemData& item) {
  PrepareIconMenu(pm_icon_, item.isFolder, item.path, &TranslateKey,
                  [this](const MenuRow& row) { return RowAvailable(row); });
}

bool LauncherMenus::RowAvailable(const MenuRow& row) const {
  if (row.handler == MenuHandler::kFile1Click && row.tag == static_cast<int>(AddKind::kWebAddress)) {
    return parts_.entries.item_settings->Available();  // the address is completed in its settings
  }
  return HandlerAvailable(row.handler, row.tag);
}

bool LauncherMenus::HandlerAvailable(MenuHandler handler, int tag) const {
  switch (handler) {
    case MenuHandler::kOptions2Click:
      return parts_.entries.options->Available();
    case MenuHandler::kBackupRestore1Click:
      return parts_.entries.backup->Available();
    case MenuHandler::kUpdate1Click:
      return parts_.entries.update->Available();
    case MenuHandler::kOpen1Click:
      return tag != static_cast<int>(OpenKind::kItemSettings) || parts_.entries.item_settings->Available();
    default:
      return true;
  }
}

void LauncherMenus::RunMenuHandler(MenuHandler handler, int tag, const MenuRow* row) {
  if (!HandlerAvailable(handler, tag)) return;
  switch (handler) {
    case MenuHandler::kShowVeltrane1Click: parts_.launcher.ToggleLauncher(); break;
    case MenuHandler::kOptions2Click: parts_.entries.options->Options2Click(tag); break;
    case MenuHandler::kDeskMode1Click: DeskMode1Click(); break;
    case MenuHandler::kSilenceMode1Click: SilenceMode1Click(); break;
    case MenuHandler::kBackupRestore1Click: parts_.entries.backup->BackupRestore1Click(); break;
    case MenuHandler::kUpdate1Click: parts_.entries.update->Update1Click(); break;
    case MenuHandler::kReLoad1Click: parts_.program.ReLoad1Click(); break;
    case MenuHandler::kClose1Click: parts_.launcher.Exit(); break;
    case MenuHandler::kFile1Click:
      if (row) File1Click(*row);
      break;
    case MenuHandler::kwindowMode1Click: windowMode1Click(); break;
    case MenuHandler::kAddPage1Click: AddPage1Click(); break;
    case MenuHandler::kLargeIcon1Click: LargeIcon1Click(tag); break;
    case MenuHandler::kAutoArrangeIconsByUsage1Click: AutoArrangeIconsByUsage1Click(); break;
    case MenuHandler::kEditMode1Click: parts_.interaction.EditMode1Click(); break;
    case MenuHandler::kRefreshBackground1Click: parts_.background.RefreshBackground(); break;
    case MenuHandler::kBackgroundBlur1Click: parts_.background.ToggleBlur(); break;
    case MenuHandler::kHide1Click: Hide1Click(); break;
    case MenuHandler::kSetAsDefaultPage1Click: SetAsDefaultPage1Click(); break;
    case MenuHandler::kOpen1Click: Open1Click(tag); break;
    case MenuHandler::kClearRecycleBin1Click: ClearRecycleBin1Click(); break;
    case MenuHandler::kSystemMenu1Click: SystemMenu1Click(); break;
    case MenuHandler::kProperties1Click: Properties1Click(); break;
    case MenuHandler::kDelete1Click: Delete1Click(); break;
    case MenuHandler::kNone: break;
  }
}

}  // namespace nimbril
