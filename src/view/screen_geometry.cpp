#include "view/screen_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace nimbril {

int ClampMonitorIndex(int index, int monitor_count) {
  if (monitor_count <= 0 || index < 0) return 0;
  return std::min(index, monitor_count - 1);
}

namespace {

int Offset(int a, int b) { return -std::abs(a - b); }

}  // namespace

ScreenGeometry ComputeScreenGeometry(const ScreenGeometryInput& input) {
  ScreenGeometry g;
  g.monitor_index = ClampMonitorIndex(input.in_screen_index,
                                      static_cast<int>(input.monitors.size()));
  if (input.monitors.empty()) {
    g.window = input.primary_work_area;
    g.background = {0, 0, g.window.width, g.window.height};
  } else {
    const PixelRect& mon = input.monitors[g.monitor_index].monitor;
    const PixelRect& work = input.monitors[g.monitor_index].work;
    g.background = {0, 0, mon.width, mon.height};
    if (input.desk_mode) {
      g.window = work;
      g.background.left = Offset(mon.left, work.left);
      g.background.top = Offset(mon.top, work.top);
    } else if (input.full_screen) {
      g.window = mon;
    } else if (work.height == mon.height) {
      g.window = {work.left, mon.top, work.width, mon.height};
      g.background.left = Offset(mon.left, work.left);
    } else {
      g.window = {mon.left, work.top, mon.width, work.height};
      g.background.top = Offset(mon.top, work.top);
    }
  }
  g.page_width = g.window.width;
  g.page_height = std::max(0, g.window.height - input.indicator_strip_height);
  return g;
}

}  // namespace nimbril
