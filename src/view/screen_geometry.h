#pragma once
// Which rectangle of which monitor the launcher covers, and where the wallpaper
// picture sits inside it, for each display mode.
#include <vector>

#include "base/int_rect.h"

namespace nimbril {

struct MonitorArea {
  IntRect monitor;
  IntRect work;
};

struct ScreenGeometryInput {
  std::vector<MonitorArea> monitors;  // in the system's order; empty when unqueryable
  IntRect primary_work_area;
  int in_screen_index = 0;  // InScreenIndex as stored
  bool desk_mode = false;
  bool full_screen = true;
  int indicator_strip_height = 30;  // PageIndicatorBottomOffset
};

struct ScreenGeometry {
  int monitor_index = 0;  // InScreenIndex clamped to the monitors there are
  IntRect window;
  IntRect background;  // bgImg, relative to the window
  int page_width = 0;
  int page_height = 0;
};

// The monitor index limited to 0..count-1 (0 when there is none).
int ClampMonitorIndex(int index, int monitor_count);

ScreenGeometry ComputeScreenGeometry(const ScreenGeometryInput& input);

}  // namespace nimbril
