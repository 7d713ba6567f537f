#pragma once
// TXTimer: the toolkit's timer component. All timers of the process share one
// manager (one hidden window on Windows); a timer is armed in the system exactly
// when it is enabled, its interval is above 0 and it has a handler at the moment of
// the last change of `Enabled` or `Interval`. Assigning the handler arms nothing.
// Timers belong to the user-interface thread.
#include <cstdint>
#include <functional>
#include <string>

namespace nimbril {

class TXTimer;

// Identifies a timer towards the system; never reused within a process.
using TimerId = std::uint64_t;

// What a timer asks of its manager.
class TimerHost {
 public:
  virtual TimerId Register(TXTimer& timer) noexcept = 0;
  // Kills the system timer and arms it again when the three conditions hold; so every
  // call restarts the countdown.
  virtual void UpdateTimer(TXTimer& timer) noexcept = 0;
  virtual void Unregister(TXTimer& timer) noexcept = 0;

 protected:
  ~TimerHost() = default;
};

// The process's manager (created on first use); null when it cannot exist, and
// then timers never run.
TimerHost* DefaultTimerHost() noexcept;

class TXTimer {
 public:
  using Handler = std::function<void(TXTimer& sender)>;
  static constexpr std::uint32_t kDefaultIntervalMs = 1000;
  static constexpr std::uint32_t kMinIntervalMs = 10;

  // Enabled, 1000 ms, no handler: nothing is armed yet.
  TXTimer() : TXTimer(DefaultTimerHost()) {}
  explicit TXTimer(TimerHost* host);
  ~TXTimer();
  TXTimer(const TXTimer&) = delete;
  TXTimer& operator=(const TXTimer&) = delete;

  bool Enabled() const { return enabled_; }
  // An unchanged value does nothing (it does not restart the countdown).
  void SetEnabled(bool enabled);

  std::uint32_t Interval() const { return interval_ms_; }
  // Raised to 10 ms; a new value restarts the countdown, an unchanged one does not.
  void SetInterval(std::uint32_t interval_ms);

  const Handler& OnTimer() const { return on_timer_; }
  // A plain assignment: takes effect at the next change of Enabled or Interval.
  void SetOnTimer(Handler handler) { on_timer_ = std::move(handler); }

  TimerId id() const { return id_; }
  std::intptr_t Tag = 0;
  std::wstring Name;

  // The manager is going away: the timer stays usable but never runs again.
  void DetachFromHost() noexcept { host_ = nullptr; }

 private:
  void Changed() noexcept;

  TimerHost* host_;
  TimerId id_ = 0;
  bool enabled_ = true;
  std::uint32_t interval_ms_ = kDefaultIntervalMs;
  Handler on_timer_;
};

}  // namespace nimbril
