/*
 * Joins the icon to its menu: icon events arrive here and leave as TrayCommands calls.
 */
#include "activation/tray_part_win.h"

#include "app/language.h"
#include "base/callback_guard.h"
#include "menus/popup_menu_win.h"

namespace nimbril {

TrayPart::TrayPart(HWND owner, NotifyIconApi& api, TrayCommands& commands)
    : owner_(owner), commands_(commands), icon_(owner, api, *this), menu_(MakeTrayMenu()) {}

void TrayPart::OnTrayLeftDown() {
  if (has_focus_loss_hide_) {
    // The note serves one press only, whether or not that press is swallowed.
    has_focus_loss_hide_ = false;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - focus_loss_hide_tick_ <= GetDoubleClickTime() && !commands_.LauncherShowing()) return;
  }
  commands_.ToggleFromTray();
}

void TrayPart::OnTrayContextMenu(POINT at) {
  PrepareTrayMenu(menu_, commands_.LauncherShowing(), commands_.DeskModeOn(),
                  [](std::wstring_view key) { return Translate(key); });
  for (MenuRow& row : menu_.rows()) {
    // Availability is asked again at each opening; rows without a handler stay enabled.
    row.enabled = row.handler == MenuHandler::kNone || commands_.HandlerAvailable(row.handler);
  }
  const int chosen = TrackMenuModel(owner_, menu_, at);
  if (chosen < 0) return;
  const MenuRow& row = menu_.rows()[static_cast<std::size_t>(chosen)];
  if (row.enabled) commands_.RunMenuHandler(row.handler, row.tag);
}

}  // namespace nimbril
