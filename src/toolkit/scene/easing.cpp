/*
 * Maps linear progress to eased progress. Each curve is written once in its "in" form, and Ease
 * mirrors or halves that form to get the other types.
 */
#include "toolkit/scene/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbril::scene {
namespace {

constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// Four parabolas that meet at height 1, with low points of 0.75, 0.9375 and 0.984375 between the
// bounces. The offsets and added constants belong together: changing one alone opens a step in the
// curve.
double BounceOut(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// The "in" form of each curve; the other types are derived from it.
double EaseIn(Interpolation curve, double t) {
  switch (curve) {
    case Interpolation::Linear: return t;
    case Interpolation::Quadratic: return t * t;
    case Interpolation::Cubic: return t * t * t;
    case Interpolation::Quartic: return t * t * t * t;
    case Interpolation::Quintic: return t * t * t * t * t;
    case Interpolation::Sinusoidal: return 1 - std::cos(t * std::numbers::pi / 2);
    case Interpolation::Exponential: return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
    case Interpolation::Circular: return 1 - std::sqrt(std::max(0.0, 1 - t * t));
    // Dips below zero early on: t = 0.5 gives about -0.088.
    case Interpolation::Back: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Interpolation::Elastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      // A quarter period of phase puts the sine at -1 when t = 1, so the curve arrives at 1.
      const double s = kElasticPeriod / 4;
      return -std::pow(2.0, 10 * (t - 1)) *
             std::sin((t - 1 - s) * 2 * std::numbers::pi / kElasticPeriod);
    }
    case Interpolation::Bounce: return 1 - BounceOut(1 - t);
  }
  return t;
}

}  // namespace

double Ease(Interpolation curve, AnimationType type, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The ends are returned exactly, since some formulas miss them: the elastic one would not give 0
  // at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (type) {
    case AnimationType::In: return EaseIn(curve, t);
    case AnimationType::Out: return 1 - EaseIn(curve, 1 - t);
    case AnimationType::InOut:
      // Both halves meet at 0.5. For Quadratic, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5 ? EaseIn(curve, 2 * t) / 2 : 1 - EaseIn(curve, 2 - 2 * t) / 2;
  }
  return t;
}

}  // namespace nimbril::scene
