#include "toolkit/dialog_messages_win.h"

#include <algorithm>
#include <vector>

#include "base/callback_guard.h"

namespace nimbril {
namespace {

struct ModelessDialog {
  HWND window;
  DialogKeyFilter filter;
};

std::vector<ModelessDialog>& Dialogs() {  // user-interface thread only
  static std::vector<ModelessDialog> dialogs;
  return dialogs;
}

bool IsWithin(HWND dialog, HWND target) { return target == dialog || IsChild(dialog, target); }

}  // namespace

void AddModelessDialog(HWND dialog, DialogKeyFilter filter) {
  if (!dialog) return;
  RemoveModelessDialog(dialog);
  Dialogs().push_back({dialog, std::move(filter)});
}

void RemoveModelessDialog(HWND dialog) noexcept {
  auto& dialogs = Dialogs();
  dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                               [&](const ModelessDialog& d) { return d.window == dialog; }),
                dialogs.end());
}

bool RouteToModelessDialog(MSG& msg) noexcept {
  if (!msg.hwnd || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  return GuardCallback(
      [&] {
        // A copy: a filter may close its dialog.
        const std::vector<ModelessDialog> dialogs = Dialogs();
        for (const ModelessDialog& d : dialogs) {
          if (!IsWindow(d.window) || !IsWithin(d.window, msg.hwnd)) continue;
          if (d.filter && d.filter(msg)) return true;
          return IsWindow(d.window) && IsDialogMessageW(d.window, &msg) != FALSE;
        }
        return false;
      },
      false);
}

}  // namespace nimbril
