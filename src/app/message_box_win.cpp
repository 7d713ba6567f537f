#include "app/message_box_win.h"

#include <atomic>
#include <string>

#include "app/app_title.h"
#include "app/language.h"

namespace nimbril {
namespace {

std::atomic<HWND> g_owner{nullptr};

// A box owned by a window of another thread would tie the two threads' input
// together and disable the owner from afar, which can hang a user-interface thread
// that is waiting for us. Boxes of other threads therefore stand alone; they are
// top-most and brought to the foreground all the same.
HWND OwnerForThisThread() {
  const HWND owner = g_owner.load();
  if (!owner || !IsWindow(owner)) return nullptr;
  if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) return nullptr;
  return owner;
}

}  // namespace

void SetMessageBoxOwner(HWND owner) { g_owner.store(owner); }

UINT MessageBoxStyleForKind(int kind) {
  switch (kind) {
    case kMessageInfo: return MB_ICONINFORMATION | MB_OK | MB_DEFBUTTON1;
    case kMessageError: return MB_ICONERROR | MB_OK | MB_DEFBUTTON1;
    case kMessageConfirm: return MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON1;
    case kMessageYesNoCancel: return MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON3;
    case kMessageConfirmCaution: return MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON2;
    default: return 0;
  }
}

int ShowMessageBox(std::wstring_view text, int kind) {
  const UINT style = MessageBoxStyleForKind(kind);
  if (style == 0) return 0;
  try {
    const std::wstring message(text);
    const std::wstring caption = Translate(kAppTitle);
    // System-modal is the documented way to the top-most style; some hosts ignore
    // MB_TOPMOST alone.
    return MessageBoxW(OwnerForThisThread(), message.c_str(), caption.c_str(),
                       style | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND);
  } catch (...) {
    return 0;
  }
}

}  // namespace nimbril
