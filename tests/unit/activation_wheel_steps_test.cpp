/*
 * Checks how WheelSteps turns raw wheel deltas into whole notches of 120: the rest is kept for the
 * next delta in the same direction and dropped when the direction turns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "view/navigation_keys.h"

namespace nimbril {
namespace {

TEST(ActivationWheelSteps, DeltasAddUpToWholeNotches) {
  struct Case {
    const char* name;
    std::vector<int> deltas;
    int steps;
  };
  // The turn drops -100, so +120 gives a full notch; carried over, the sum of 20 would give none.
  const Case cases[] = {
      {"30 four times", {30, 30, 30, 30}, 1},
      {"-240", {-240}, -2},
      {"+60 -60", {60, -60}, 0},
      {"+60 -60 +60", {60, -60, 60}, 0},
      {"-100 +120", {-100, 120}, 1},
      {"one notch", {120}, 1},
      {"250 then 110", {250, 110}, 3},
      {"seven of -20", {-20, -20, -20, -20, -20, -20, -20}, -1},
      {"zero", {0, 0}, 0},
  };
  for (const Case& c : cases) {
    WheelSteps wheel;
    int total = 0;
    for (int d : c.deltas) total += wheel.Add(d);
    EXPECT_EQ(total, c.steps) << c.name;
  }
}

TEST(ActivationWheelSteps, TheRestCarriesOverInTheSameDirection) {
  WheelSteps wheel;
  EXPECT_EQ(wheel.Add(100), 0);
  EXPECT_EQ(wheel.Add(100), 1);   // 200: one notch, 80 left
  EXPECT_EQ(wheel.Add(40), 1);    // 120
  // Keeping the old rest would not show here, but the next -1 completes -120 only from a fresh
  // start.
  EXPECT_EQ(wheel.Add(-119), 0);  // turned back: starts afresh
  EXPECT_EQ(wheel.Add(-1), -1);
}

}  // namespace
}  // namespace nimbril
