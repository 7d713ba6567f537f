#pragma once
// tmaj: marks the time around page slides, presses and the show and hide effects.
// While its tag is 1 the memory trim waits. Setting the guard stops the timer;
// releasing restarts it, and its tick clears the tag and stops it.
#include <cstdint>

#include "toolkit/timer.h"

namespace nimbril {

class AnimationGuard {
 public:
  static constexpr std::uint32_t kReleaseDelayMs = 3000;

  explicit AnimationGuard(TimerHost* host = DefaultTimerHost());
  AnimationGuard(const AnimationGuard&) = delete;
  AnimationGuard& operator=(const AnimationGuard&) = delete;

  // An effect starts: tag 1, countdown stopped.
  void SetGuard();
  // The effect ended: the tag clears 3 s from now unless another effect starts.
  void ReleaseAfterDelay();
  bool Active() const { return tmaj_.Tag == 1; }

  TXTimer& Timer() { return tmaj_; }

 private:
  void OnTick();

  TXTimer tmaj_;
};

}  // namespace nimbril
