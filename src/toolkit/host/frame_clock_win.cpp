/*
 * Runs a helper thread that turns requests into evenly spaced window messages. Request sets
 * wanted_, and the thread waits for the next tick, posts the message and sets outstanding_, which
 * holds back further posts until the window calls FrameHandled. The three flags are shared under
 * mutex_, and each change from outside is followed by a notify.
 */
#include "toolkit/host/frame_clock_win.h"

#include <algorithm>
#include <cmath>

#include "base/callback_guard.h"

namespace nimbril::host {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

UniqueHandle CreateFrameTimer() {
  // High resolution where the system has it (Windows 10 1803+), else the ordinary one.
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  return UniqueHandle(timer);
}

}  // namespace

double PerformanceSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

double DisplayRefreshHz() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // Windows reports 0 or 1 for the hardware's default rate, which is no usable number.
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1 &&
      mode.dmDisplayFrequency <= 1000) {
    return mode.dmDisplayFrequency;
  }
  return 60;
}

FrameClock::FrameClock(HWND target, UINT message, double refresh_hz)
    : target_(target),
      message_(message),
      period_s_(1.0 / (refresh_hz > 1 && refresh_hz <= 1000 ? refresh_hz : 60.0)),
      timer_(CreateFrameTimer()) {
  // Started last, when the members that Run uses are ready.
  thread_ = std::thread([this] { Run(); });
}

FrameClock::~FrameClock() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // A tick being waited for is not cut short, so this can block for about a period.
  if (thread_.joinable()) thread_.join();
}

void FrameClock::Request() {
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_all();
}

void FrameClock::FrameHandled() {
  {
    std::lock_guard lock(mutex_);
    outstanding_ = false;
  }
  wake_.notify_all();
}

void FrameClock::WaitForNextTick() {
  // Frame times sit on a grid of whole periods, so frames stay evenly spaced
  // however long the window took to ask for the next one.
  const double now = PerformanceSeconds();
  // At 50 Hz and a time of 1.005 s, the next grid point is 1.02 s, a wait of 150000 units of 100
  // ns. The negative due time makes it relative.
  const double next = (std::floor(now / period_s_) + 1) * period_s_;
  const LONGLONG wait_100ns = std::max<LONGLONG>(1, static_cast<LONGLONG>((next - now) * 1e7));
  LARGE_INTEGER due;
  due.QuadPart = -wait_100ns;
  if (timer_ && SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
    // The timeout keeps the thread from hanging if the timer never fires.
    WaitForSingleObject(timer_.get(), static_cast<DWORD>(period_s_ * 1000) + 50);
  } else {
    Sleep(static_cast<DWORD>(std::ceil((next - now) * 1000)));
  }
}

void FrameClock::Run() noexcept {
  GuardCallback([this] {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || (wanted_ && !outstanding_); });
        if (stop_) return;
        // Cleared before the wait, so a request made during it counts for the following frame.
        wanted_ = false;
      }
      WaitForNextTick();
      std::lock_guard lock(mutex_);
      if (stop_) return;
      // Posted under the lock, so FrameHandled cannot clear the flag before it is set. A failed
      // post leaves it false and the next request tries again.
      outstanding_ = PostMessageW(target_, message_, 0, 0) != FALSE;
    }
  });
}

}  // namespace nimbril::host
