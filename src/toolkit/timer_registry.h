#pragma once
// The manager's rules without the window: which timers are alive, when one is armed,
// and what a tick does. The system side (SetTimer/KillTimer) is behind SystemTimers.
#include <unordered_map>

#include "toolkit/timer.h"

namespace nimbril {

class SystemTimers {
 public:
  // Starts (or restarts) a periodic timer; failures are ignored by the caller.
  virtual void Arm(TimerId id, std::uint32_t interval_ms) noexcept = 0;
  // Harmless when none is running.
  virtual void Disarm(TimerId id) noexcept = 0;

 protected:
  ~SystemTimers() = default;
};

class TimerRegistry final : public TimerHost {
 public:
  explicit TimerRegistry(SystemTimers& system) : system_(system) {}
  // Live timers keep working as plain values but never run again.
  ~TimerRegistry();
  TimerRegistry(const TimerRegistry&) = delete;
  TimerRegistry& operator=(const TimerRegistry&) = delete;

  TimerId Register(TXTimer& timer) noexcept override;
  void UpdateTimer(TXTimer& timer) noexcept override;
  void Unregister(TXTimer& timer) noexcept override;

  // A system tick: runs the timer's handler when the timer is still alive, enabled
  // and has one. A handler that fails stops its system timer; the timer stays
  // enabled but idle until Enabled or Interval changes.
  void Dispatch(TimerId id) noexcept;

  static bool ShouldBeArmed(const TXTimer& timer) {
    return timer.Enabled() && timer.Interval() > 0 && static_cast<bool>(timer.OnTimer());
  }

 private:
  SystemTimers& system_;
  std::unordered_map<TimerId, TXTimer*> live_;
  TimerId next_id_ = 1;
};

}  // namespace nimbril
