#pragma once
// The monitor the launcher lives on (`InScreenIndex`, limited to the monitors there are).
#include <windows.h>

#include <vector>

namespace nimbril {

// Every monitor's full rectangle, in the order the system lists them (the order
// `InScreenIndex` counts in); empty when they cannot be queried.
std::vector<RECT> MonitorRects();

// Its full rectangle; the primary screen's work area when monitors cannot be queried.
RECT LauncherMonitorRect();

}  // namespace nimbril
