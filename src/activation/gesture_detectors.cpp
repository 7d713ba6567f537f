/*
 * Turns held-or-not samples into one-time actions by comparing each sample with remembered state.
 * The caller carries out the returned steps, running the timers itself and reporting the
 * double-press window's expiry back.
 */
#include "activation/gesture_detectors.h"

namespace nimbril {

DoublePressDetector::Step DoublePressDetector::Sample(bool held, bool other_input) {
  Step step;
  if (held) {
    if (!down_) {
      down_ = true;
      interrupted_ = false;
      ++count_;
      step.start_window = true;
    }
    if (other_input) interrupted_ = true;
    return step;
  }
  if (!down_) return step;
  down_ = false;
  // Judged on release, since other input may arrive at any moment of the hold.
  if (lone_taps_only_ && (interrupted_ || other_input)) {
    interrupted_ = false;
    count_ = 0;
    return step;
  }
  // The second release fires, not the second press: press, release, press brings count_ to 2, and
  // the next release clears it.
  if (count_ >= 2) {
    count_ = 0;
    step.fire = true;
  }
  return step;
}

bool PressLatch::Sample(bool held) {
  if (!held) {
    latched_ = false;
    return false;
  }
  if (latched_) return false;
  latched_ = true;
  return true;
}

bool PointInHotCorner(int corner, const MonitorBox& m, int x, int y) {
  constexpr int kBox = 5;
  // With left 0 and width 1920, right is 1920 and the right-hand box covers x from 1915 to 1920.
  const int right = m.left + m.width;
  const int bottom = m.top + m.height;
  const bool left_edge = m.left <= x && x <= m.left + kBox;
  const bool right_edge = right - kBox <= x && x <= right;
  const bool top_edge = m.top <= y && y <= m.top + kBox;
  const bool bottom_edge = bottom - kBox <= y && y <= bottom;
  switch (static_cast<HotCorner>(corner)) {
    case HotCorner::TopLeft: return left_edge && top_edge;
    case HotCorner::TopRight: return right_edge && top_edge;
    case HotCorner::BottomLeft: return left_edge && bottom_edge;
    case HotCorner::BottomRight: return right_edge && bottom_edge;
    default: return false;
  }
}

CornerDwell::Step CornerDwell::Sample(bool in_corner) {
  if (in_corner) {
    if (tag_ == 1) return Step::None;
    tag_ = 1;
    return Step::StartTimer;
  }
  tag_ = 0;
  return Step::StopTimer;
}

}  // namespace nimbril
