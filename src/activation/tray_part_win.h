#pragma once
// The launcher's tray: the notification-area icon and its menu pmTray. A left press
// toggles the launcher, the context menu opens pmTray, whose rows run the shared
// menu handlers through TrayCommands.
#include <windows.h>

#include <memory>

#include "activation/tray_icon_win.h"
#include "menus/menu_model.h"

namespace nimbril {

// What pmTray's rows and the icon ask of the launcher.
class TrayCommands {
 public:
  virtual ~TrayCommands() = default;
  virtual bool LauncherShowing() const = 0;
  virtual bool DeskModeOn() const = 0;
  virtual void ToggleFromTray() = 0;
  // Whether the row's handler can run in this build (rows of parts still to come
  // stay disabled).
  virtual bool HandlerAvailable(MenuHandler handler) const = 0;
  virtual void RunMenuHandler(MenuHandler handler, int tag) = 0;
};

class TrayPart final : public TrayIconEvents {
 public:
  TrayPart(HWND owner, NotifyIconApi& api, TrayCommands& commands);

  TrayIcon& Icon() { return icon_; }
  MenuModel& Menu() { return menu_; }
  // After a hide by focus loss: a tray press within the double-click time is the
  // press that took the focus, not a wish to show the launcher again.
  void NoteFocusLossHide(DWORD tick) { focus_loss_hide_tick_ = tick; has_focus_loss_hide_ = true; }

  // TrayIconEvents.
  void OnTrayLeftDown() override;
  void OnTrayContextMenu(POINT at) override;

 private:
  HWND owner_;
  TrayCommands& commands_;
  TrayIcon icon_;
  MenuModel menu_;
  DWORD focus_loss_hide_tick_ = 0;
  bool has_focus_loss_hide_ = false;
};

}  // namespace nimbril
