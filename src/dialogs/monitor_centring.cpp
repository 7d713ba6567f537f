/*
 * Works out the corner that centres a window on the monitor picked by index, in the coordinates of
 * the monitor list.
 */
#include "dialogs/monitor_centring.h"

namespace nimbril::dialogs {

std::optional<WindowOrigin> CentredOnMonitor(const std::vector<IntRect>& monitors, int index, int width,
                                             int height) {
  if (index < 0 || static_cast<std::size_t>(index) >= monitors.size()) return std::nullopt;
  const IntRect& monitor = monitors[static_cast<std::size_t>(index)];
  // A window larger than the monitor sticks out on both sides: 800 wide on 600 starts 100 to the
  // left.
  return WindowOrigin{monitor.left + (monitor.Width() - width) / 2, monitor.top + (monitor.Height() - height) / 2};
}

}  // namespace nimbril::dialogs
