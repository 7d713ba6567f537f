/*
 * Runs the launcher's periodic checks and its delayed answer to a display change. The constructor
 * sets the timers up stopped; Start counts the monitors first, so the watch has a number to
 * compare with, and then enables the three repeating timers. The display timer is armed by
 * OnDisplayChange alone and stops on its tick. Once state_.closing is set, ticks no longer cause a
 * relayout or a restart.
 */
#include "view/housekeeping_timers_win.h"

#include <windows.h>

#include <functional>

#include "activation/shutdown_win.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "shell/desktop_windows_win.h"
#include "shell/system_info_win.h"
#include "view/show_hide_rules.h"

namespace nimbril {
namespace {

void SetWorkingSet(std::size_t bytes) {
  SetProcessWorkingSetSize(GetCurrentProcess(), bytes, bytes);
}

void InitTimer(TXTimer& timer, const wchar_t* name, std::uint32_t interval_ms,
               std::function<void()> tick) {
  timer.SetEnabled(false);
  timer.Name = name;
  timer.SetInterval(interval_ms);
  timer.SetOnTimer([tick = std::move(tick)](TXTimer&) { GuardCallback(tick); });
}

}  // namespace

void ApplyWorkingSetLimit(bool loaded) {
  // This mode leaves the current limits as they are; it does not lift a limit set earlier.
  if (CurrentSettings().MaxMemoryMode) return;
  SetWorkingSet(loaded ? kWorkingSetBytes : kIdleWorkingSetBytes);
}

HousekeepingTimers::HousekeepingTimers(const LauncherState& state, LauncherControl& launcher,
                                       const AnimationActivity& activity)
    : state_(state), launcher_(launcher), activity_(activity) {
  InitTimer(tmDispCh_, L"tmDispCh", kDisplayChangeDelayMs, [this] { OnDisplaySettled(); });
  InitTimer(tmmntcount_, L"tmmntcount", kMonitorWatchMs, [this] { OnMonitorWatch(); });
  InitTimer(xmdesk_, L"xmdesk", kDesktopWatchMs, [this] { OnDesktopWatch(); });
  InitTimer(tmm_, L"tmm", kMemoryTrimMs, [this] { OnMemoryTrim(); });
}

void HousekeepingTimers::Start() {
  monitors_at_start_ = MonitorCount();
  tmmntcount_.SetEnabled(true);
  xmdesk_.SetEnabled(true);
  tmm_.SetEnabled(true);
}

void HousekeepingTimers::OnDisplayChange() {
  // Every change restarts the countdown: a burst of them relayouts once.
  tmDispCh_.SetEnabled(false);
  tmDispCh_.SetEnabled(true);
}

void HousekeepingTimers::OnDisplaySettled() {
  // Stopping here makes it one relayout per burst, 500 ms after the last change.
  tmDispCh_.SetEnabled(false);
  if (!state_.closing) launcher_.Relayout();
}

void HousekeepingTimers::OnMonitorWatch() {
  if (state_.closing) return;
  const int count = MonitorCount();
  // A count of zero or less is not taken as a change: with 2 monitors at the start, 0 is passed
  // over and watching goes on, while 1 or 3 restarts the program.
  if (count == monitors_at_start_ || count <= 0) return;
  // Stopped first, so that a later tick cannot ask for a second restart.
  tmmntcount_.SetEnabled(false);
  // The window layout of every mode hangs on the monitor set: start afresh.
  ShutdownProgram(/*restart=*/true);
}

void HousekeepingTimers::OnDesktopWatch() {
  const DesktopWindows& known = KnownDesktopWindows();
  // A stored handle can outlast its window, so being non-null is not enough.
  if (!known.icon_list || !IsWindow(known.icon_list)) RefreshDesktopWindows();
}

void HousekeepingTimers::OnMemoryTrim() {
  if (ShouldTrimWorkingSet(CurrentSettings().MaxMemoryMode, activity_.PageSlideRunning(),
                           activity_.AnimationGuardOn())) {
    // This also replaces the larger limit that ApplyWorkingSetLimit sets after a load.
    SetWorkingSet(kIdleWorkingSetBytes);
  }
}

}  // namespace nimbril
