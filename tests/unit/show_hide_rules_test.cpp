/*
 * Checks the arithmetic and choices around showing and hiding the launcher: which effect runs, how
 * long it lasts, how opaque the window is at a given moment, where the window goes in window mode,
 * and when the working set may be trimmed. The effect tests follow one path, from the style to an
 * effect, from seconds to milliseconds, and from the remaining time to an alpha value. The
 * rounding in the expected numbers is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "view/show_hide_rules.h"

namespace nimbril {
namespace {

TEST(ShowEffect, StyleSystemAndPreferenceChooseTheEffect) {
  struct Case {
    int style;
    bool vista;
    bool animations;
    ShowEffect effect;
  };
  // Switched-off animations win over any style. Without Vista a fade falls back to the scene
  // effect instead of none, and so does an unknown style such as -1.
  const Case cases[] = {
      {0, true, true, ShowEffect::kNone},
      {1, true, true, ShowEffect::kScene},
      {2, true, true, ShowEffect::kWindowFade},
      {3, true, true, ShowEffect::kWindowFade},
      {2, false, true, ShowEffect::kScene},  // no composition before Vista
      {1, true, false, ShowEffect::kNone},   // animations switched off in Windows
      {2, true, false, ShowEffect::kNone},
      {-1, true, true, ShowEffect::kScene},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseShowEffect(c.style, c.vista, c.animations), c.effect)
        << c.style << " " << c.vista << " " << c.animations;
  }
  // With its flag false the fade style becomes 0, the style that gives no effect in the table
  // above.
  EXPECT_EQ(EffectiveFadeStyle(2, false), 0);
  EXPECT_EQ(EffectiveFadeStyle(2, true), 2);
}

TEST(ShowEffect, FadeAlphaRisesAndFallsWithTheRemainingTime) {
  struct Case {
    double remaining;
    double duration;
    int in;
    int out;
  };
  // The remaining time is held between 0 and the duration, then scaled to 255 and rounded. With 50
  // of 200 left, fading out gives 63.75, so 64, and fading in gives 191.25, so 191. At the middle
  // both directions round 127.5 up to 128.
  const Case cases[] = {
      {200, 200, 0, 255},   {100, 200, 128, 128}, {50, 200, 191, 64},
      {0, 200, 255, 0},     {-30, 200, 255, 0},    {400, 200, 0, 255},
      {0, 0, 255, 0},  // no duration: straight to the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FadeInAlpha(c.remaining, c.duration), c.in) << c.remaining << "/" << c.duration;
    EXPECT_EQ(FadeOutAlpha(c.remaining, c.duration), c.out) << c.remaining << "/" << c.duration;
  }
}

TEST(ShowEffect, DurationsAreRoundedAndNeverNegative) {
  EXPECT_EQ(EffectDurationMs(0.2f), 200);
  // The float nearest to 0.16 lies slightly below it, so cutting off the exact product would give
  // 159.
  EXPECT_EQ(EffectDurationMs(0.16f), 160);
  EXPECT_EQ(EffectDurationMs(0.0f), 0);
  EXPECT_EQ(EffectDurationMs(-1.0f), 0);
  // NaN fails every ordered comparison, and converting it to an integer is undefined, so it has to
  // be caught before the conversion.
  EXPECT_EQ(EffectDurationMs(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(WindowMode, HalfSizeClientCentredOnTheMonitorByItsOuterCorner) {
  struct Case {
    IntRect monitor;
    int root_w, root_h, frame_w, frame_h;
    IntRect outer;
    int client_w, client_h;
  };
  const auto xywh = &IntRect::FromSize;
  // The client area is half the root size, and the frame is added to that: 1920 / 2 = 960 and 960
  // + 6 = 966. The corner comes from the client size without the frame: (1920 - 960) / 2 = 480, so
  // the frame extends to the right and downwards. In the second row (1024 - 511) / 2 = 256.5 is
  // cut to 256.
  const Case cases[] = {
      {xywh(0, 0, 1920, 1080), 1920, 1080, 6, 25, xywh(480, 270, 966, 565), 960, 540},
      // Odd sizes truncate; a second monitor left of the first keeps its offset.
      {xywh(-1280, 0, 1280, 1024), 1281, 1023, 8, 30, xywh(-1280 + 320, 256, 648, 541), 640, 511},
      // A work-area sized launcher on a monitor with a task bar at the top.
      {xywh(0, 0, 1920, 1080), 1920, 1040, 0, 0, xywh(480, 280, 960, 520), 960, 520},
  };
  for (const Case& c : cases) {
    const WindowModePlacement p =
        PlaceWindowMode(c.monitor, c.root_w, c.root_h, c.frame_w, c.frame_h);
    EXPECT_EQ(p.outer, c.outer) << p.outer.left << "," << p.outer.top << " " << p.outer.Width()
                                << "x" << p.outer.Height();
    EXPECT_EQ(p.client_width, c.client_w);
    EXPECT_EQ(p.client_height, c.client_h);
  }
}

TEST(WorkingSet, TrimWaitsForSlidesAndEffectsAndRespectsMaxMemoryMode) {
  // Any one of the three flags is enough to hold the trim back.
  EXPECT_TRUE(ShouldTrimWorkingSet(false, false, false));
  EXPECT_FALSE(ShouldTrimWorkingSet(true, false, false));
  EXPECT_FALSE(ShouldTrimWorkingSet(false, true, false));
  EXPECT_FALSE(ShouldTrimWorkingSet(false, false, true));
}

}  // namespace
}  // namespace nimbril
