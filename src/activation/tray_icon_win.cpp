#include "activation/tray_icon_win.h"

#include <windowsx.h>

#include <cwchar>

namespace nimbril {
namespace {
constexpr UINT kTrayIconId = 1;
}

TrayIcon::TrayIcon(HWND owner, NotifyIconApi& api, TrayIconEvents& events)
    : owner_(owner), api_(api), events_(events) {
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  // An elevated launcher still hears a restarted Explorer.
  if (taskbar_created_ && owner_) ChangeWindowMessageFilterEx(owner_, taskbar_created_, MSGFLT_ALLOW, nullptr);
}

TrayIcon::~TrayIcon() { Hide(); }

void TrayIcon::Create(const std::wstring& icon_file, const std::wstring& tooltip, bool hidden_by_user) {
  own_icon_.reset(static_cast<HICON>(LoadImageW(nullptr, icon_file.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE)));
  icon_ = own_icon_ ? own_icon_.get() : LoadIconW(nullptr, IDI_APPLICATION);
  tooltip_ = tooltip;
  hidden_by_user_ = hidden_by_user;
  if (!hidden_by_user_) {
    wanted_ = true;
    Add();
  }
}

NOTIFYICONDATAW TrayIcon::Data() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner_;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kMsgTrayCallback;
  data.hIcon = icon_;
  // The structure starts zeroed and the copy stops one short of the buffer, so a long tooltip is
  // cut but still ends in a zero.
  wcsncpy(data.szTip, tooltip_.c_str(), std::size(data.szTip) - 1);
  return data;
}

bool TrayIcon::TryAdd() {
  if (added_) return true;
  NOTIFYICONDATAW data = Data();
  // One left behind by an earlier shell takes the new picture and tooltip instead.
  if (!api_.Notify(NIM_ADD, data) && !api_.Notify(NIM_MODIFY, data)) return false;
  // Version 4 puts the event in the low word of lp, the icon id in the high word and the screen
  // point in wp, which is how HandleMessage reads them.
  data.uVersion = NOTIFYICON_VERSION_4;
  (void)api_.Notify(NIM_SETVERSION, data);  // older shells keep the old callback form
  added_ = true;
  return true;
}

void TrayIcon::Add() {
  if (TryAdd()) {
    StopRetry();
  } else {
    StartRetry();  // the task bar may not be there yet at logon
  }
}

void TrayIcon::StartRetry() {
  // Showing again during a retry neither restarts the timer nor refills the count.
  if (retries_left_ > 0) return;  // already retrying
  retries_left_ = kTrayRetryAttempts;
  if (owner_) SetTimer(owner_, kTrayRetryTimerId, kTrayRetryIntervalMs, nullptr);
}

void TrayIcon::StopRetry() {
  if (retries_left_ > 0 && owner_) KillTimer(owner_, kTrayRetryTimerId);
  retries_left_ = 0;
}

void TrayIcon::ShowTrayIcon() {
  if (hidden_by_user_) return;
  ForceShow();
}

void TrayIcon::SetHiddenByUser(bool hidden) {
  hidden_by_user_ = hidden;
  if (hidden) {
    Hide();
  } else {
    ForceShow();
  }
}

void TrayIcon::ForceShow() {
  wanted_ = true;
  Add();
}

void TrayIcon::Hide() {
  wanted_ = false;
  // Comes before the added_ test: an icon still being retried is not added, yet its timer has to
  // stop.
  StopRetry();
  if (!added_) return;
  NOTIFYICONDATAW data = Data();
  (void)api_.Notify(NIM_DELETE, data);
  added_ = false;
}

bool TrayIcon::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == kMsgTrayCallback) {
    *result = 0;
    if (HIWORD(lp) != kTrayIconId) return true;
    switch (LOWORD(lp)) {
      case WM_LBUTTONDOWN:
        events_.OnTrayLeftDown();
        break;
      case WM_CONTEXTMENU:
        events_.OnTrayContextMenu(POINT{GET_X_LPARAM(wp), GET_Y_LPARAM(wp)});
        break;
      default:
        break;
    }
    return true;
  }
  if (taskbar_created_ && msg == taskbar_created_) {
    // A new task bar holds no icons: ours goes back if it was there.
    added_ = false;
    if (wanted_) Add();
    *result = 0;
    return true;
  }
  if (msg == WM_TIMER && wp == kTrayRetryTimerId) {
    *result = 0;
    // A tick already queued when the timer was killed can still arrive, and must not bring back a
    // hidden icon.
    if (retries_left_ <= 0 || !wanted_) {
      StopRetry();
      return true;
    }
    --retries_left_;
    // Calls TryAdd, not Add, which would start a fresh round once the count is 0. After the last
    // failure wanted_ stays true, so a new task bar still gets the icon.
    if (TryAdd() || retries_left_ == 0) {
      if (owner_) KillTimer(owner_, kTrayRetryTimerId);
      retries_left_ = 0;
    }
    return true;
  }
  return false;
}

}  // namespace nimbril
