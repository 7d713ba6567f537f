#pragma once
// Modeless dialogs see their keyboard messages before they are dispatched, as the
// system's dialog manager wants (IsDialogMessageW): Tab and Shift+Tab move the
// focus, Alt with a letter presses the control that carries it, Enter and Esc reach
// the dialog as IDOK and IDCANCEL. Every message loop of the user-interface thread
// offers each message here before it dispatches it.
#include <windows.h>

#include <functional>

namespace nimbril {

// Run before the dialog manager; true takes the message (it is not dispatched).
using DialogKeyFilter = std::function<bool(const MSG& msg)>;

// The dialog joins the routing until it is removed (at the latest when it is destroyed).
void AddModelessDialog(HWND dialog, DialogKeyFilter filter = {});
void RemoveModelessDialog(HWND dialog) noexcept;
// True when one of the dialogs took the message: the loop must not dispatch it again.
[[nodiscard]] bool RouteToModelessDialog(MSG& msg) noexcept;

}  // namespace nimbril
