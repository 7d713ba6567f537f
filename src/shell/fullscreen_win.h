#pragma once
#include <windows.h>

namespace nimbril {

// Whether the foreground window is a full-screen application on the monitor: its
// window rectangle equals the monitor's full rectangle and it is not the desktop (the
// desktop window, the shell's window, "Progman" or "WorkerW"). False when there is no
// foreground window or it is the launcher itself.
bool FullScreenAppInFront(HWND launcher, const RECT& monitor);
// The same test for a given front window.
bool IsFullScreenAppWindow(HWND front, HWND launcher, const RECT& monitor);

}  // namespace nimbril
