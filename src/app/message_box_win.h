#pragma once
#include <windows.h>

#include "app/message_box.h"

namespace nimbril {

// The application window that owns the boxes; start-up sets it once the launcher
// form exists (null before that, and after it is gone).
void SetMessageBoxOwner(HWND owner);

// Icon, buttons and default button of a kind; 0 for a kind that does not exist.
UINT MessageBoxStyleForKind(int kind);

}  // namespace nimbril
