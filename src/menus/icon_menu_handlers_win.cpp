// The icon menu's handlers: they act on the ContextIcon's item, and do nothing
// when it has gone meanwhile.
#include "launch/item_commands_win.h"
#include "launch/launch_tasks_win.h"
#include "launch/shell_menu_win.h"
#include "app/settings_values.h"
#include "items/item_data.h"
#include "menus/item_settings_entry.h"
#include "menus/launcher_menus_win.h"
#include "view/icon_interaction.h"
#include "view/launcher_control.h"
#include "view/launcher_view_win.h"
#include "view/search_panel.h"

namespace nimbril {

void LauncherMenus::Open1Click(int tag) {
  TscItemData* item = parts_.interaction.ContextItem();
  if (!item) return;
  switch (static_cast<OpenKind>(tag)) {
    case OpenKind::kActivate:
      parts_.interaction.ActivateItem(*item, GetKeyState(VK_CONTROL) < 0);
      break;
    case OpenKind::kFindLocation:
      (void)FindItemLocation(*item);  // nothing found: nothing to show
      if (!CurrentSettings().IsDeskMode) parts_.launcher.HideLauncher();
      break;
    case OpenKind::kItemSettings:
      parts_.entries.item_settings->OpenItemSettings(*item);
      break;
  }
}

void LauncherMenus::ClearRecycleBin1Click() {
  if (LauncherIcons* icons = parts_.view.Icons()) (void)StartEmptyRecycleBin(icons->Worker());
}

void LauncherMenus::SystemMenu1Click() {
  const TscItemData* item = parts_.interaction.ContextItem();
  if (!item) return;
  POINT at{};
  if (!GetCursorPos(&at)) at = menu_point_;
  (void)ShowItemShellMenu(*item, at, parts_.owner);
}

void LauncherMenus::Properties1Click() {
  if (const TscItemData* item = parts_.interaction.ContextItem()) (void)ShowItemProperties(*item);
}

void LauncherMenus::Delete1Click() {
  TscItemData* item = parts_.interaction.ContextItem();
  if (!item) return;
  parts_.interaction.DeleteWithConfirmation(*item);
  parts_.search.SearchAgain();  // no result may outlive its item
}

}  // namespace nimbril
