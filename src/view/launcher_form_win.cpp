#include "view/launcher_form_win.h"

#include "activation/command_channel_win.h"
#include "activation/shutdown_win.h"
#include "app/app_title.h"
#include "app/message_box_win.h"
#include "app/settings.h"
#include "app/settings_values.h"
#include "app/single_instance_win.h"
#include "base/callback_guard.h"

namespace nimbril {
namespace {
TfrmVeltrane* g_form = nullptr;
constexpr COLORREF kBackdrop = RGB(24, 26, 32);
}  // namespace

TfrmVeltrane* LauncherForm() { return g_form; }

bool TfrmVeltrane::Create(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &TfrmVeltrane::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kLauncherClassName;
  RegisterClassExW(&wc);

  // A pop-up tool window: full screen when shown, never a task-bar button.
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, kLauncherClassName, kAppTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, instance, this);
  if (!hwnd) return false;
  window_.reset(hwnd);
  g_form = this;
  SetMessageBoxOwner(hwnd);

  // Creation order: flags, title, then every setting into the process-wide values.
  closing_ = false;
  SetWindowTextW(hwnd, kAppTitle);
  LoadLauncherSettings();

  // The scene, its geometry and the items, in that order.
  view_ = std::make_unique<LauncherView>();
  view_->hide_launcher = [this] { FormHide(); };
  if (!view_->Attach(hwnd)) view_.reset();
  return true;
}

void TfrmVeltrane::PlaceOnMonitor() {
  if (view_) {
    view_->ComputeScreenGeometry();
    const RECT r = view_->WindowRect();
    SetWindowPos(hwnd(), HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE);
    return;
  }
  const HMONITOR monitor = MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (!GetMonitorInfoW(monitor, &mi)) return;
  const RECT& r = mi.rcMonitor;
  SetWindowPos(hwnd(), HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

void TfrmVeltrane::FormShow() {
  if (!hwnd() || closing_) return;
  PlaceOnMonitor();
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

void TfrmVeltrane::FormHide() {
  if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
}

void TfrmVeltrane::Close() {
  closing_ = true;
  FormHide();
  ShutdownProgram(/*restart=*/false);
}

LRESULT CALLBACK TfrmVeltrane::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TfrmVeltrane*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->hwnd()) return DefWindowProcW(hwnd, msg, wp, lp);
  // A failing handler ends its own work; the message then gets the default handling.
  bool handled = false;
  const LRESULT result = GuardCallback(
      [&] {
        handled = true;
        return self->HandleMessage(msg, wp, lp);
      },
      LRESULT{0});
  if (!handled) return DefWindowProcW(hwnd, msg, wp, lp);
  return result;
}

LRESULT TfrmVeltrane::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY && view_) view_->Detach();
  if (view_ && msg != WM_COPYDATA && msg != WM_CLOSE && msg != kMsgCloseLauncher) {
    LRESULT result = 0;
    if (view_->HandleMessage(msg, wp, lp, &result)) return result;
  }
  switch (msg) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wp);
      return 0;
    case WM_CLOSE:
    case kMsgCloseLauncher:
      Close();
    default:
      return DefWindowProcW(hwnd(), msg, wp, lp);
  }
}

LRESULT TfrmVeltrane::OnCopyData(const COPYDATASTRUCT* data) {
  // The sender waits for us: answer at once whatever the message holds.
  if (data && data->lpData && data->cbData > 0) {
    ReceiveCommandText(*this, std::string_view(static_cast<const char*>(data->lpData), data->cbData));
  } else {
    ReceiveCommandText(*this, std::string_view());
  }
  return TRUE;
}

void TfrmVeltrane::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  UniqueBrush brush(CreateSolidBrush(kBackdrop));
  FillRect(dc, &ps.rcPaint, brush.get());
  EndPaint(hwnd(), &ps);
}

void TfrmVeltrane::OnKeyDown(WPARAM key) {
  if (key == VK_ESCAPE) FormHide();
}

}  // namespace nimbril
