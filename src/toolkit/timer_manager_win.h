#pragma once
// TXTimerMgr: the one hidden window on which every TXTimer of the process runs as a
// system timer whose identifier is the timer's id. Created on the user-interface
// thread; its ticks come through that thread's message loop.
#include <windows.h>

#include <memory>

#include "base/handles_win.h"
#include "toolkit/timer_registry.h"

namespace nimbril {

class TXTimerMgr final : private SystemTimers {
 public:
  // Null when the window cannot be created.
  static std::unique_ptr<TXTimerMgr> Create() noexcept;
  ~TXTimerMgr();
  TXTimerMgr(const TXTimerMgr&) = delete;
  TXTimerMgr& operator=(const TXTimerMgr&) = delete;

  TimerHost& host() { return registry_; }
  HWND window() const { return window_.get(); }

 private:
  TXTimerMgr() = default;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  void Arm(TimerId id, std::uint32_t interval_ms) noexcept override;
  void Disarm(TimerId id) noexcept override;

  // The registry goes first, killing its timers while the window still exists.
  UniqueWindow window_;
  TimerRegistry registry_{*this};
};

// The process's manager, created on first use; null when it cannot be created
// (then timers never run).
TXTimerMgr* TimerMgr() noexcept;
// Shut-down: ends every timer still armed; timers alive afterwards never run.
void DestroyTimerMgr() noexcept;

}  // namespace nimbril
