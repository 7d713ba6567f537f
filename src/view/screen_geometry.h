#pragma once
// Which rectangle of which monitor the launcher covers, and where the wallpaper
// picture sits inside it, for each display mode.
#include <vector>

namespace nimbril {

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct MonitorArea {
  PixelRect monitor;
  PixelRect work;
};

struct ScreenGeometryInput {
  std::vector<MonitorArea> monitors;  // in the system's order; empty when unqueryable
  PixelRect primary_work_area;
  int in_screen_index = 0;  // InScreenIndex as stored
  bool desk_mode = false;
  bool full_screen = true;
  int indicator_strip_height = 30;  // PageIndicatorBottomOffset
};

struct ScreenGeometry {
  int monitor_index = 0;  // InScreenIndex clamped to the monitors there are
  PixelRect window;
  PixelRect background;  // bgImg, relative to the window
  int page_width = 0;
  int page_height = 0;
};

// The monitor index limited to 0..count-1 (0 when there is none).
int ClampMonitorIndex(int index, int monitor_count);

ScreenGeometry ComputeScreenGeometry(const ScreenGeometryInput& input);

}  // namespace nimbril
