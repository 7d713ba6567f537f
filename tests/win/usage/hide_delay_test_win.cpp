/*
 * Pins HideDelayAfterStartMs to the animation's length in milliseconds plus 100: 0.25 seconds give
 * 350, and a zero length still gives 100. With the effect off, 0.2 seconds give 0.
 */
#include <gtest/gtest.h>

#include "app/launcher_settings.h"
#include "view/item_starter_win.h"

namespace nimbril {
namespace {

TEST(HideDelayAfterStartTest, WaitsForTheClickEffectAndATenthOfASecond) {
  struct Case {
    bool effect;
    float seconds;
    std::uint32_t delay_ms;
  };
  for (const Case c : {Case{true, 0.2f, 300}, Case{true, 0.25f, 350}, Case{true, 0.0f, 100},
                       Case{true, 1.0f, 1100}, Case{false, 0.2f, 0}}) {
    LauncherSettings settings;
    settings.EnabledClickScaleAni = c.effect;
    settings.ClickScaleAniDur = c.seconds;
    EXPECT_EQ(HideDelayAfterStartMs(settings), c.delay_ms) << c.effect << " " << c.seconds;
  }
}

}  // namespace
}  // namespace nimbril
