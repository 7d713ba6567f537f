#pragma once
// The launcher's housekeeping timers: the relayout after a display change
// (`tmDispCh`), the monitor-count watch that restarts the program (`tmmntcount`),
// the desktop icon list watch (`xmdesk`) and the memory trim (`tmm`).
#include "toolkit/timer.h"
#include "view/animation_activity.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"

namespace nimbril {

// Limits the process's working set unless `MaxMemoryMode` is on: the working limit
// once a page is loaded (loaded = true: at start and after a page's icons arrived),
// the idle limit otherwise.
void ApplyWorkingSetLimit(bool loaded);

class HousekeepingTimers {
 public:
  static constexpr std::uint32_t kDisplayChangeDelayMs = 500;
  static constexpr std::uint32_t kMonitorWatchMs = 1000;
  static constexpr std::uint32_t kDesktopWatchMs = 3000;
  static constexpr std::uint32_t kMemoryTrimMs = 1000;

  HousekeepingTimers(const LauncherState& state, LauncherControl& launcher,
                     const AnimationActivity& activity);
  HousekeepingTimers(const HousekeepingTimers&) = delete;
  HousekeepingTimers& operator=(const HousekeepingTimers&) = delete;

  // Counts the monitors and starts the watches.
  void Start();
  // WM_DISPLAYCHANGE: relayout once the display has settled.
  void OnDisplayChange();

 private:
  void OnDisplaySettled();
  void OnMonitorWatch();
  void OnDesktopWatch();
  void OnMemoryTrim();

  const LauncherState& state_;
  LauncherControl& launcher_;
  const AnimationActivity& activity_;
  int monitors_at_start_ = 0;
  TXTimer tmDispCh_;
  TXTimer tmmntcount_;
  TXTimer xmdesk_;
  TXTimer tmm_;
};

}  // namespace nimbril
