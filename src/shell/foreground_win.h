#pragma once
#include <windows.h>

namespace nimbril {

// Makes the window the foreground window even when another program has the input:
// joins the input of the foreground thread for the moment, brings the window to the
// top and activates it. Returns whether it is now the foreground window.
bool ForceForeground(HWND window);

}  // namespace nimbril
