#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "activation/activation_gestures.h"

namespace nimbril {
namespace {

// Window timers that the test expires by hand, and a toggle count.
class FakeTimers final : public GestureTimers, public GestureToggle {
 public:
  void Enable(GestureTimer t) override { running.insert(t); }
  void Disable(GestureTimer t) override { running.erase(t); }
  void ToggleLauncher() override { ++toggles; }
  std::set<GestureTimer> running;
  int toggles = 0;
};

class GestureFixture : public ::testing::Test {
 protected:
  GestureFixture() {
    GestureSettings s;
    s.double_ctrl = true;
    s.double_alt = true;
    gestures.SetSettings(s);
  }
  // The window timer fires: as its handler does, it stops and zeroes the count.
  void Expire(GestureTimer t) {
    if (timers.running.erase(t) > 0) gestures.WindowExpired(t);
  }
  FakeTimers timers;
  ActivationGestures gestures{timers, timers};
};

// A script of samples: 'C' Ctrl down, 'c' Ctrl up, 'Z' another key held (with Ctrl
// down), 'x' the double-press window ends, 'h' the hook and the poll both report
// Ctrl held.
int RunCtrlScript(const std::string& script) {
  FakeTimers timers;
  ActivationGestures gestures{timers, timers};
  GestureSettings s;
  s.double_ctrl = true;
  gestures.SetSettings(s);
  for (char c : script) {
    switch (c) {
      case 'C': gestures.StepDoubleCtrl(true, false); break;
      case 'c': gestures.StepDoubleCtrl(false, false); break;
      case 'Z': gestures.StepDoubleCtrl(true, true); break;
      case 'h': gestures.StepDoubleCtrl(true, false); gestures.StepDoubleCtrl(true, false); break;
      case 'x':
        if (timers.running.erase(GestureTimer::DoubleCtrl) > 0) gestures.WindowExpired(GestureTimer::DoubleCtrl);
        break;
    }
  }
  return timers.toggles;
}

TEST(ActivationGestures, CtrlTwiceTable) {
  struct Case {
    const char* script;
    int toggles;
  };
  const Case cases[] = {
      {"CcCc", 1},        // twice in the window: toggles at the second release
      {"CcC", 0},         // not before the release
      {"CcCxc", 0},       // the second press held past the window
      {"CcxCc", 0},       // the window ended between the taps
      {"CcCcCc", 1},      // three quick taps toggle once
      {"CcCcCcCc", 2},    // four are two double taps
      {"CZcCZc", 0},      // Ctrl+Z twice
      {"CcCZc", 0},       // a tap, then Ctrl+Z
      {"CZcCcCc", 1},     // Ctrl+Z does not spoil the taps after it
      {"hchc", 1},        // each press seen by hook and poll counts once
      {"CCCcCCc", 1},     // a press sampled on several ticks counts once
  };
  for (const Case& c : cases) EXPECT_EQ(RunCtrlScript(c.script), c.toggles) << c.script;
}

TEST_F(GestureFixture, DoublePressStartsTheWindowOnceAndKeepsItsCountdown) {
  gestures.StepDoubleCtrl(true, false);
  EXPECT_TRUE(timers.running.count(GestureTimer::DoubleCtrl));
  EXPECT_EQ(gestures.Detector(GestureTimer::DoubleCtrl).Count(), 1);
  gestures.StepDoubleCtrl(false, false);
  gestures.StepDoubleCtrl(true, false);
  EXPECT_EQ(gestures.Detector(GestureTimer::DoubleCtrl).Count(), 2);
  Expire(GestureTimer::DoubleCtrl);
  EXPECT_EQ(gestures.Detector(GestureTimer::DoubleCtrl).Count(), 0);
  gestures.StepDoubleCtrl(false, false);
  EXPECT_EQ(timers.toggles, 0);
}

TEST_F(GestureFixture, AltTwiceHasItsOwnDetectorAndAltTabIsNoTap) {
  gestures.StepDoubleCtrl(true, false);
  gestures.StepDoubleCtrl(false, false);
  gestures.StepDoubleAlt(true, false);
  gestures.StepDoubleAlt(false, false);
  EXPECT_EQ(timers.toggles, 0);  // one Ctrl and one Alt are not a double press
  for (int i = 0; i < 2; ++i) {
    gestures.StepDoubleAlt(true, false);
    gestures.StepDoubleAlt(true, true);  // Tab went down
    gestures.StepDoubleAlt(false, false);
  }
  EXPECT_EQ(timers.toggles, 0);
  gestures.StepDoubleAlt(true, false);
  gestures.StepDoubleAlt(false, false);
  gestures.StepDoubleAlt(true, false);
  gestures.StepDoubleAlt(false, false);
  EXPECT_EQ(timers.toggles, 1);
}

TEST_F(GestureFixture, DoubleGesturesOffDoNothing) {
  GestureSettings off;
  off.double_ctrl = false;
  off.f12 = false;
  gestures.SetSettings(off);
  for (int i = 0; i < 2; ++i) {
    gestures.StepDoubleCtrl(true, false);
    gestures.StepDoubleCtrl(false, false);
    gestures.StepF12(true, false);
    gestures.StepF12(false, false);
  }
  EXPECT_EQ(timers.toggles, 0);
  EXPECT_TRUE(timers.running.empty());
}

// 'F' F12 held alone, 'f' F12 up, 'M' F12 held with a modifier, 'm' F12 up with a modifier.
int RunF12Script(const std::string& script) {
  FakeTimers timers;
  ActivationGestures gestures{timers, timers};
  gestures.SetSettings(GestureSettings{});
  for (char c : script) {
    gestures.StepF12(c == 'F' || c == 'M', c == 'M' || c == 'm');
  }
  return timers.toggles;
}

TEST(ActivationGestures, F12Table) {
  struct Case {
    std::string script;
    int toggles;
  };
  const Case cases[] = {
      {"F", 1},
      {std::string(60, 'F'), 1},  // held 3 s of ticks
      {"FfF", 2},
      {"M", 0},                            // Ctrl, Shift or Alt with F12
      {"MmM", 0},
      {"MF", 1},                           // modifier let go, F12 still held
      {"FM", 1},                           // modifier pressed while held: the latch stays
      {"FMmF", 1},                         // ... so the F12 still held does not fire again
      {"FmF", 1},                          // released with a modifier: the latch keeps its value
  };
  for (const Case& c : cases) EXPECT_EQ(RunF12Script(c.script), c.toggles) << c.script;
}

TEST_F(GestureFixture, MiddleButtonSingleWinsOverDouble) {
  GestureSettings s;
  s.middle = true;
  s.double_middle = true;
  gestures.SetSettings(s);
  gestures.StepMiddle(true);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  EXPECT_EQ(timers.toggles, 1);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  EXPECT_EQ(timers.toggles, 2);  // each press, not each second one
  EXPECT_FALSE(timers.running.count(GestureTimer::DoubleMiddle));
}

TEST_F(GestureFixture, DoubleMiddleWhenSingleIsOff) {
  GestureSettings s;
  s.double_middle = true;
  gestures.SetSettings(s);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  EXPECT_EQ(timers.toggles, 0);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  EXPECT_EQ(timers.toggles, 1);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  Expire(GestureTimer::DoubleMiddle);
  gestures.StepMiddle(true);
  gestures.StepMiddle(false);
  EXPECT_EQ(timers.toggles, 1);
}

TEST_F(GestureFixture, DesktopDoubleClickCountsPressesSeenOnTheDesktop) {
  gestures.StepDesktopDoubleClick(true);
  gestures.StepDesktopDoubleClick(false);
  EXPECT_TRUE(timers.running.count(GestureTimer::DesktopDoubleClick));
  gestures.StepDesktopDoubleClick(true);
  gestures.StepDesktopDoubleClick(false);
  EXPECT_EQ(timers.toggles, 1);
  // Ctrl held meanwhile does not matter for the desktop: lone taps are a key rule.
  GestureSettings off;
  off.desktop_double_click = false;
  gestures.SetSettings(off);
  for (bool held : {true, false, true, false}) gestures.StepDesktopDoubleClick(held);
  EXPECT_EQ(timers.toggles, 1);
}

TEST(ActivationCorner, BoxesOfTheMonitor) {
  const MonitorBox primary{0, 0, 1920, 1080};
  const MonitorBox left_of_primary{-1280, -200, 1280, 1024};  // right edge at 0, bottom at 824
  struct Case {
    int corner;
    MonitorBox monitor;
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {0, primary, 0, 0, false},
      {1, primary, 0, 0, true},          {1, primary, 5, 5, true},
      {1, primary, 6, 0, false},         {1, primary, 0, 6, false},
      {2, primary, 1920, 0, true},       {2, primary, 1915, 5, true},
      {2, primary, 1914, 0, false},
      {3, primary, 0, 1080, true},       {3, primary, 0, 1079, true},
      {3, primary, 5, 1075, true},       {3, primary, 0, 1074, false},
      {4, primary, 1919, 1079, true},    {4, primary, 1914, 1079, false},
      {5, primary, 0, 0, false},         {-1, primary, 0, 0, false},
      {1, left_of_primary, -1280, -200, true}, {1, left_of_primary, 0, 0, false},
      {2, left_of_primary, -2, -198, true},    {3, left_of_primary, -1278, 822, true},
      {3, left_of_primary, 0, 1079, false},    {4, left_of_primary, -1, 823, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInHotCorner(c.corner, c.monitor, c.x, c.y), c.inside)
        << c.corner << " at " << c.x << "," << c.y << " on monitor at " << c.monitor.left;
  }
}

TEST_F(GestureFixture, CornerFiresOncePerVisit) {
  // Leave within the delay: the dwell timer is stopped, nothing fires.
  gestures.StepCorner(true);
  EXPECT_TRUE(timers.running.count(GestureTimer::CornerDwell));
  gestures.StepCorner(false);
  EXPECT_FALSE(timers.running.count(GestureTimer::CornerDwell));
  EXPECT_EQ(timers.toggles, 0);

  // Rest: fires once, however long the pointer stays.
  gestures.StepCorner(true);
  timers.Disable(GestureTimer::CornerDwell);
  gestures.CornerDwellElapsed(true);
  for (int tick = 0; tick < 40; ++tick) gestures.StepCorner(true);
  EXPECT_FALSE(timers.running.count(GestureTimer::CornerDwell));
  EXPECT_EQ(timers.toggles, 1);
  EXPECT_EQ(gestures.CornerTag(), 1);

  // Come back: a new visit fires again.
  gestures.StepCorner(false);
  gestures.StepCorner(true);
  EXPECT_TRUE(timers.running.count(GestureTimer::CornerDwell));
  gestures.CornerDwellElapsed(true);
  EXPECT_EQ(timers.toggles, 2);

  // No window to come forward over and not over the desktop: nothing.
  gestures.CornerDwellElapsed(false);
  EXPECT_EQ(timers.toggles, 2);
}

TEST_F(GestureFixture, NoCornerChosenStartsNoTimer) {
  GestureSettings s;
  s.hot_corner = 0;
  gestures.SetSettings(s);
  gestures.StepCorner(true);
  EXPECT_TRUE(timers.running.empty());
}

}  // namespace
}  // namespace nimbril
