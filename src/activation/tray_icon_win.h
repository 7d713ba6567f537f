#pragma once
// The notification-area icon: added with the launcher, re-added when Explorer
// restarts ("TaskbarCreated"), retried for a minute when the task bar is not there
// yet at logon, removed at exit. Its clicks go to TrayIconEvents.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "base/handles_win.h"
#include "view/tray_icon_visibility.h"

namespace nimbril {

// Shell_NotifyIconW, or a stand-in in tests.
class NotifyIconApi {
 public:
  virtual ~NotifyIconApi() = default;
  [[nodiscard]] virtual bool Notify(DWORD message, NOTIFYICONDATAW& data) = 0;
};

class ShellNotifyIcon final : public NotifyIconApi {
 public:
  [[nodiscard]] bool Notify(DWORD message, NOTIFYICONDATAW& data) override {
    return Shell_NotifyIconW(message, &data) != FALSE;
  }
};

class TrayIconEvents {
 public:
  virtual ~TrayIconEvents() = default;
  // trayMouseDown with the left button.
  virtual void OnTrayLeftDown() = 0;
  // The menu key or the right button: pmTray at the screen point.
  virtual void OnTrayContextMenu(POINT at) = 0;
};

inline constexpr UINT kMsgTrayCallback = WM_APP + 20;
inline constexpr UINT_PTR kTrayRetryTimerId = 0x7A11;
inline constexpr UINT kTrayRetryIntervalMs = 2000;
inline constexpr int kTrayRetryAttempts = 30;  // a minute

class TrayIcon final : public TrayIconVisibility {
 public:
  TrayIcon(HWND owner, NotifyIconApi& api, TrayIconEvents& events);
  ~TrayIcon() override;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // At form creation: the picture (tray.ico at small-icon size, the stock
  // application icon when it is missing) and the tooltip; shown unless hidden_by_user.
  void Create(const std::wstring& icon_file, const std::wstring& tooltip, bool hidden_by_user);

  // ToggleLauncher: visible again unless the user hid it (HideTrayIcon).
  void ShowTrayIcon() override;
  // The user hides the icon or lets it show again (HideTrayIcon).
  void SetHiddenByUser(bool hidden);
  // A second start without arguments: visible even when the user hid it.
  void ForceShow();
  // The exit routine: NIM_DELETE.
  void Hide();
  bool visible() const { return wanted_; }
  bool added() const { return added_; }

  // The callback message, "TaskbarCreated" and the retry timer; true when handled.
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

 private:
  NOTIFYICONDATAW Data() const;
  [[nodiscard]] bool TryAdd();
  void Add();
  void StartRetry();
  void StopRetry();

  HWND owner_;
  NotifyIconApi& api_;
  TrayIconEvents& events_;
  UINT taskbar_created_ = 0;
  UniqueIcon own_icon_;
  HICON icon_ = nullptr;
  std::wstring tooltip_;
  bool hidden_by_user_ = false;
  bool wanted_ = false;  // the icon should be in the notification area
  bool added_ = false;   // the shell holds it
  int retries_left_ = 0;
};

}  // namespace nimbril
