#pragma once
// Easing curves of the float animations: progress 0..1 in, eased progress out.
// Every curve maps 0 to 0 and 1 to 1; back and elastic overshoot in between.

namespace nimbril::scene {

enum class AnimationType { In, Out, InOut };

enum class Interpolation {
  Linear,
  Quadratic,
  Cubic,
  Quartic,
  Quintic,
  Sinusoidal,
  Exponential,
  Circular,
  Back,
  Elastic,
  Bounce,
};

double Ease(Interpolation curve, AnimationType type, double t);

}  // namespace nimbril::scene
