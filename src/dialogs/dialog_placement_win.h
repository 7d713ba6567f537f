#pragma once
// Placing the dialogs on the monitors, in the order the system lists them (the
// order `InScreenIndex` counts in).
#include <windows.h>

namespace nimbril::dialogs {

// Centres the window on the monitor with that index, keeping its size; an index
// below 0 or past the last monitor leaves it where it is. False when it did not move.
bool CentreOnMonitor(HWND window, int monitor_index);
// Centres it on the launcher's monitor (`InScreenIndex`, limited to the monitors there are).
bool CentreOnLauncherMonitor(HWND window);

}  // namespace nimbril::dialogs
