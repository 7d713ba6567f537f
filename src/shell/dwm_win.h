#pragma once
// The desktop window manager, reached through dwmapi.dll loaded from the system folder
// on first use; without it (older systems) composition counts as off.
#include <windows.h>

namespace nimbril {

// The system's major version is above 5.
bool IsVistaOrLater();
// No before Windows Vista; otherwise the window manager's answer.
bool CompositionEnabled();
// IsVistaOrLater and composition on, as seen the first time this is asked (at start).
bool CompositionAtStart();

// Keeps the window visible when the user peeks at the desktop; only when composition
// was on at start. Returns whether the attribute was set.
bool ExcludeFromPeek(HWND window);

}  // namespace nimbril
