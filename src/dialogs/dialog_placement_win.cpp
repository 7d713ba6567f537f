/*
 * Centres a window on one monitor by handing the monitor rectangles and the window's present size
 * to CentredOnMonitor, then moves it without resizing, restacking or activating it. The launcher
 * variant first limits the configured index to the monitor count and then takes the same path.
 */
#include "dialogs/dialog_placement_win.h"

#include "app/settings_values.h"
#include "dialogs/monitor_centring.h"
#include "view/launcher_monitor_win.h"
#include "view/screen_geometry.h"

namespace nimbril::dialogs {
namespace {

std::vector<IntRect> MonitorAreas() {
  std::vector<IntRect> areas;
  for (const RECT& r : MonitorRects()) areas.push_back({r.left, r.top, r.right, r.bottom});
  return areas;
}

}  // namespace

bool CentreOnMonitor(HWND window, int monitor_index) {
  RECT bounds{};
  if (!window || !GetWindowRect(window, &bounds)) return false;
  // The size comes from the edges: a window from 100 to 500 is 400 wide.
  const std::optional<WindowOrigin> origin =
      CentredOnMonitor(MonitorAreas(), monitor_index, bounds.right - bounds.left, bounds.bottom - bounds.top);
  if (!origin) return false;
  return SetWindowPos(window, nullptr, origin->left, origin->top, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool CentreOnLauncherMonitor(HWND window) {
  const int count = static_cast<int>(MonitorRects().size());
  return CentreOnMonitor(window, ClampMonitorIndex(CurrentSettings().InScreenIndex, count));
}

}  // namespace nimbril::dialogs
