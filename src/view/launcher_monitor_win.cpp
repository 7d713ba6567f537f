/*
 * Lists the monitor rectangles through a system enumeration and picks the launcher's by its saved
 * index, limited on every call so that an index past the last monitor still gives a rectangle.
 */
#include "view/launcher_monitor_win.h"

#include <vector>

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "view/screen_geometry.h"

namespace nimbril {
namespace {

// Out of memory ends the enumeration with the monitors collected so far.
BOOL CALLBACK CollectMonitorRect(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
  return GuardCallback([&]() -> BOOL {
    auto* rects = reinterpret_cast<std::vector<RECT>*>(data);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // A monitor that cannot be queried is left out and the enumeration goes on.
    if (GetMonitorInfoW(monitor, &mi)) rects->push_back(mi.rcMonitor);
    return TRUE;
  }, FALSE);
}

}  // namespace

std::vector<RECT> MonitorRects() {
  std::vector<RECT> rects;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitorRect, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

RECT LauncherMonitorRect() {
  const std::vector<RECT> rects = MonitorRects();
  // Tested before the clamp, since an empty list has no valid index.
  if (rects.empty()) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  const int index = ClampMonitorIndex(CurrentSettings().InScreenIndex, static_cast<int>(rects.size()));
  return rects[static_cast<std::size_t>(index)];
}

}  // namespace nimbril
