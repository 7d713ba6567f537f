/*
 * Picks the monitor, then derives the window from its monitor and work areas by display mode, the
 * picture's place relative to that window, and last the page size. Without monitors the primary
 * work area serves as the window and the picture fills it.
 */
#include "view/screen_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace nimbril {

int ClampMonitorIndex(int index, int monitor_count) {
  if (monitor_count <= 0 || index < 0) return 0;
  return std::min(index, monitor_count - 1);
}

namespace {

// Never positive: a work area starting at 60 on a monitor starting at 0 puts the picture at -60,
// which keeps it aligned with the monitor.
int Offset(int a, int b) { return -std::abs(a - b); }

}  // namespace

ScreenGeometry ComputeScreenGeometry(const ScreenGeometryInput& input) {
  ScreenGeometry g;
  g.monitor_index = ClampMonitorIndex(input.in_screen_index,
                                      static_cast<int>(input.monitors.size()));
  if (input.monitors.empty()) {
    g.window = input.primary_work_area;
    g.background = IntRect::FromSize(0, 0, g.window.Width(), g.window.Height());
  } else {
    const IntRect& mon = input.monitors[g.monitor_index].monitor;
    const IntRect& work = input.monitors[g.monitor_index].work;
    // The picture is monitor-sized; only its corner moves against the window.
    int picture_left = 0;
    int picture_top = 0;
    if (input.desk_mode) {
      g.window = work;
      picture_left = Offset(mon.left, work.left);
      picture_top = Offset(mon.top, work.top);
    } else if (input.full_screen) {
      g.window = mon;
    } else if (work.Height() == mon.Height()) {
      // At equal heights the work area can differ only in width, so the window takes its sides
      // from there.
      g.window = {work.left, mon.top, work.right, mon.bottom};
      picture_left = Offset(mon.left, work.left);
    } else {
      g.window = {mon.left, work.top, mon.right, work.bottom};
      picture_top = Offset(mon.top, work.top);
    }
    g.background = IntRect::FromSize(picture_left, picture_top, mon.Width(), mon.Height());
  }
  g.page_width = g.window.Width();
  // A window lower than the indicator strip gives height 0, not a negative one.
  g.page_height = std::max(0, g.window.Height() - input.indicator_strip_height);
  return g;
}

}  // namespace nimbril
