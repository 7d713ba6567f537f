#pragma once
// The monitor the launcher lives on (`InScreenIndex`, limited to the monitors there are).
#include <windows.h>

namespace nimbril {

// Its full rectangle; the primary screen's work area when monitors cannot be queried.
RECT LauncherMonitorRect();

}  // namespace nimbril
