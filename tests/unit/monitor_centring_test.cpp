// Centring a dialog on one of the monitors.
#include <gtest/gtest.h>

#include "dialogs/monitor_centring.h"

namespace nimbril::dialogs {
namespace {

TEST(MonitorCentring, CentresOnTheChosenMonitorOrLeavesTheWindowAlone) {
  const std::vector<IntRect> monitors = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}, {-1024, 0, 0, 768}};
  struct Case {
    int index;
    std::optional<WindowOrigin> origin;
  };
  const Case cases[] = {
      {0, WindowOrigin{830, 446}},
      {1, WindowOrigin{1920 + 510, -200 + 418}},  // halves rounded down: (1280 - 259) / 2
      {2, WindowOrigin{-1024 + 382, 290}},
      {-1, std::nullopt},
      {3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(CentredOnMonitor(monitors, c.index, 259, 187), c.origin);
  }
  EXPECT_EQ(CentredOnMonitor({}, 0, 259, 187), std::nullopt);
  // A window larger than the monitor sticks out on both sides alike.
  EXPECT_EQ(CentredOnMonitor(monitors, 0, 2000, 1100), (WindowOrigin{-40, -10}));
}

}  // namespace
}  // namespace nimbril::dialogs
