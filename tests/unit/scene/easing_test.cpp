/*
 * Checks Ease as a pure function of curve, type and progress. End points and clamping are tested
 * for every pairing of the two tables below, while exact values are spot-checked at points easy to
 * work out by hand. Shape is tested by sampling: most curves must never fall, while Back and
 * Elastic must leave the 0..1 range and Bounce must not.
 */
#include "toolkit/scene/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

namespace nimbril::scene {
namespace {

// The end point test loops over this table, so a new curve is covered there only once it is listed
// here.
const Interpolation kAllCurves[] = {
    Interpolation::Linear,      Interpolation::Quadratic, Interpolation::Cubic,
    Interpolation::Quartic,     Interpolation::Quintic,   Interpolation::Sinusoidal,
    Interpolation::Exponential, Interpolation::Circular,  Interpolation::Back,
    Interpolation::Elastic,     Interpolation::Bounce};
const AnimationType kAllTypes[] = {AnimationType::In, AnimationType::Out, AnimationType::InOut};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Interpolation c : kAllCurves) {
    for (AnimationType t : kAllTypes) {
      // The ends must hold for every curve, even where the plain formula misses: exponential In as
      // 2^(10(t - 1)) would give 2^-10 at 0 rather than 0.
      EXPECT_DOUBLE_EQ(Ease(c, t, 0.0), 0.0) << static_cast<int>(c) << "/" << static_cast<int>(t);
      EXPECT_DOUBLE_EQ(Ease(c, t, 1.0), 1.0) << static_cast<int>(c) << "/" << static_cast<int>(t);
      // Out of range progress is held at the ends.
      EXPECT_DOUBLE_EQ(Ease(c, t, -0.5), 0.0);
      EXPECT_DOUBLE_EQ(Ease(c, t, 1.5), 1.0);
    }
  }
}

TEST(Easing, KnownMidpoints) {
  struct Case {
    Interpolation curve;
    AnimationType type;
    double t;
    double expected;
  };
  // Out is In turned round, 1 - In(1 - t), so quadratic Out at 0.5 is 1 - 0.25 = 0.75. In-out
  // squeezes In into the first half: cubic at 0.25 is In(0.5) / 2 = 0.0625, and its mirror at 0.75
  // is 1 - 0.0625. Bounce at 1 / 2.75 is where the first arc touches the end value.
  const Case cases[] = {
      {Interpolation::Linear, AnimationType::In, 0.25, 0.25},
      {Interpolation::Quadratic, AnimationType::In, 0.5, 0.25},
      {Interpolation::Quadratic, AnimationType::Out, 0.5, 0.75},
      {Interpolation::Cubic, AnimationType::In, 0.5, 0.125},
      {Interpolation::Quartic, AnimationType::In, 0.5, 0.0625},
      {Interpolation::Quintic, AnimationType::In, 0.5, 0.03125},
      {Interpolation::Quintic, AnimationType::Out, 0.5, 1 - 0.03125},
      {Interpolation::Sinusoidal, AnimationType::In, 0.5, 1 - std::cos(std::numbers::pi / 4)},
      {Interpolation::Exponential, AnimationType::In, 0.5, std::pow(2.0, -5)},
      {Interpolation::Circular, AnimationType::In, 0.5, 1 - std::sqrt(0.75)},
      {Interpolation::Bounce, AnimationType::Out, 1 / 2.75, 1.0},
      // In-out curves pass the middle at the middle and mirror each half.
      {Interpolation::Cubic, AnimationType::InOut, 0.5, 0.5},
      {Interpolation::Cubic, AnimationType::InOut, 0.25, 0.0625},
      {Interpolation::Cubic, AnimationType::InOut, 0.75, 0.9375},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ease(c.curve, c.type, c.t), c.expected, 1e-9)
        << static_cast<int>(c.curve) << "/" << static_cast<int>(c.type) << " at " << c.t;
  }
}

TEST(Easing, PlainCurvesRiseMonotonically) {
  const Interpolation monotonic[] = {Interpolation::Linear,     Interpolation::Quadratic,
                                     Interpolation::Cubic,      Interpolation::Quartic,
                                     Interpolation::Quintic,    Interpolation::Sinusoidal,
                                     Interpolation::Exponential, Interpolation::Circular};
  for (Interpolation c : monotonic) {
    for (AnimationType type : kAllTypes) {
      double previous = 0;
      for (int i = 1; i <= 200; ++i) {
        // The divisor is a double so that i / 200.0 gives real fractions; the last sample is
        // exactly 1.
        const double v = Ease(c, type, i / 200.0);
        // Equal neighbours are allowed, so a flat stretch passes and only a drop fails. Starting
        // from 0 also rules out negative values.
        EXPECT_GE(v, previous) << static_cast<int>(c) << "/" << static_cast<int>(type) << " at " << i;
        previous = v;
      }
    }
  }
}

TEST(Easing, BackAndElasticOvershootBounceStaysInside) {
  // The bounce limits start at the opposite ends, 1 for the minimum and 0 for the maximum, so that
  // the samples set them. Back and Elastic start from 0, which their curves take at t = 0 anyway.
  double back_min = 0, elastic_max = 0, bounce_min = 1, bounce_max = 0;
  for (int i = 0; i <= 1000; ++i) {
    const double t = i / 1000.0;
    back_min = std::min(back_min, Ease(Interpolation::Back, AnimationType::In, t));
    elastic_max = std::max(elastic_max, Ease(Interpolation::Elastic, AnimationType::Out, t));
    const double b = Ease(Interpolation::Bounce, AnimationType::Out, t);
    bounce_min = std::min(bounce_min, b);
    bounce_max = std::max(bounce_max, b);
  }
  EXPECT_LT(back_min, -0.05);    // pulls back before it goes
  EXPECT_GT(elastic_max, 1.05);  // springs past the end
  EXPECT_GE(bounce_min, 0.0);
  // The tiny allowance is for rounding where the arcs touch 1.
  EXPECT_LE(bounce_max, 1.0 + 1e-12);
}

}  // namespace
}  // namespace nimbril::scene
