#include "toolkit/timer_registry.h"

namespace nimbril {

TimerRegistry::~TimerRegistry() {
  for (auto& [id, timer] : live_) {
    system_.Disarm(id);
    timer->DetachFromHost();
  }
}

TimerId TimerRegistry::Register(TXTimer& timer) noexcept {
  const TimerId id = next_id_++;
  try {
    live_.emplace(id, &timer);
  } catch (...) {
    return 0;  // cannot track it: it never runs
  }
  return id;
}

void TimerRegistry::UpdateTimer(TXTimer& timer) noexcept {
  if (timer.id() == 0) return;
  system_.Disarm(timer.id());
  if (ShouldBeArmed(timer)) system_.Arm(timer.id(), timer.Interval());
}

void TimerRegistry::Unregister(TXTimer& timer) noexcept {
  if (timer.id() == 0) return;
  system_.Disarm(timer.id());
  live_.erase(timer.id());
}

void TimerRegistry::Dispatch(TimerId id) noexcept {
  auto it = live_.find(id);
  if (it == live_.end()) return;  // destroyed after the tick was queued
  TXTimer& timer = *it->second;
  if (!timer.Enabled() || !timer.OnTimer()) return;
  try {
    // A copy: the handler may replace its own handler or destroy its timer.
    TXTimer::Handler handler = timer.OnTimer();
    handler(timer);
  } catch (...) {
    system_.Disarm(id);
  }
}

}  // namespace nimbril
