#include "activation/application_events_win.h"

#include "base/callback_guard.h"
#include "view/launcher_keys_win.h"

namespace nimbril {
namespace {

bool OwnWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// A control that uses the keys itself (a text box, a spin edit, a list) has them first:
// its arrows move its caret or selection, not the launcher's pages. Esc is the way out
// everywhere.
bool ControlTakesKey(const MSG& msg) {
  if (msg.wParam == VK_ESCAPE) return false;
  const LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  return (code & (DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
}

}  // namespace

ApplicationEvents::ApplicationEvents(HWND launcher_window, KeyTableSource& table)
    : launcher_window_(launcher_window), table_(table), previous_(CurrentMessagePreFilter()) {
  SetMessagePreFilter(this);
}

ApplicationEvents::~ApplicationEvents() {
  if (CurrentMessagePreFilter() == this) SetMessagePreFilter(previous_);
}

void ApplicationEvents::BeforeDispatch(const MSG& msg) noexcept {
  if (msg.message != WM_KEYDOWN && msg.message != WM_MOUSEWHEEL) return;
  GuardCallback([&] {
    if (!msg.hwnd || msg.hwnd == launcher_window_ || IsChild(launcher_window_, msg.hwnd)) return;
    if (!OwnWindow(msg.hwnd)) return;
    if (msg.message == WM_KEYDOWN && ControlTakesKey(msg)) return;
    if (LauncherKeys* keys = table_.Keys()) keys->OnOtherWindowInput(msg.message, msg.wParam);
  });
}

}  // namespace nimbril
