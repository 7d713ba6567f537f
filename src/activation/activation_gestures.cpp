/*
 * Turns sampled input states into launcher toggles. Each Step method checks its gesture's setting
 * before it samples a detector, and double presses share Feed, which may open a timed window or
 * toggle the launcher. The timer value passed to Feed also names the detector, so WindowExpired
 * can find it again when the time is up. The corner toggles only through CornerDwellElapsed.
 */
#include "activation/activation_gestures.h"

namespace nimbril {

void ActivationGestures::Feed(DoublePressDetector& detector, GestureTimer timer, bool held,
                              bool other_input) {
  const DoublePressDetector::Step step = detector.Sample(held, other_input);
  if (step.start_window) timers_.Enable(timer);
  if (step.fire) toggle_.ToggleLauncher();
}

void ActivationGestures::StepDesktopDoubleClick(bool press_seen) {
  if (!settings_.desktop_double_click) return;
  Feed(desktop_, GestureTimer::DesktopDoubleClick, press_seen, false);
}

void ActivationGestures::StepCorner(bool in_corner) {
  if (settings_.hot_corner <= 0) return;
  switch (corner_.Sample(in_corner)) {
    case CornerDwell::Step::StartTimer: timers_.Enable(GestureTimer::CornerDwell); break;
    case CornerDwell::Step::StopTimer: timers_.Disable(GestureTimer::CornerDwell); break;
    case CornerDwell::Step::None: break;
  }
}

void ActivationGestures::StepF12(bool f12_held, bool modifier_held) {
  // With a modifier held the detector gets no sample at all, so its state stays as it was.
  if (!settings_.f12 || modifier_held) return;
  if (f12_.Sample(f12_held)) toggle_.ToggleLauncher();
}

void ActivationGestures::StepDoubleCtrl(bool held, bool other_input) {
  if (settings_.double_ctrl) Feed(ctrl_, GestureTimer::DoubleCtrl, held, other_input);
}

void ActivationGestures::StepDoubleAlt(bool held, bool other_input) {
  if (settings_.double_alt) Feed(alt_, GestureTimer::DoubleAlt, held, other_input);
}

void ActivationGestures::StepMiddle(bool held) {
  // The single press wins: with both settings on, the double press detector is never fed.
  if (settings_.middle) {
    if (middle_.Sample(held)) toggle_.ToggleLauncher();
  } else if (settings_.double_middle) {
    Feed(middle_double_, GestureTimer::DoubleMiddle, held, false);
  }
}

void ActivationGestures::WindowExpired(GestureTimer timer) {
  // The corner has no double press detector, and the lookup below would return the desktop one for
  // it.
  if (timer == GestureTimer::CornerDwell) return;
  MutableDetector(timer).WindowExpired();
}

void ActivationGestures::CornerDwellElapsed(bool target_ok) {
  if (target_ok) toggle_.ToggleLauncher();
}

DoublePressDetector& ActivationGestures::MutableDetector(GestureTimer timer) {
  switch (timer) {
    case GestureTimer::DoubleCtrl: return ctrl_;
    case GestureTimer::DoubleAlt: return alt_;
    case GestureTimer::DoubleMiddle: return middle_double_;
    default: return desktop_;
  }
}

const DoublePressDetector& ActivationGestures::Detector(GestureTimer timer) const {
  // Shares the one switch; the result is const again for the caller.
  return const_cast<ActivationGestures*>(this)->MutableDetector(timer);
}

}  // namespace nimbril
