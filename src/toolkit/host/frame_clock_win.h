#pragma once
// The frame clock: a helper thread that waits for the display's next frame time on
// a high-resolution waitable timer and posts one frame message to a window. It posts
// again only after the window has handled the previous one, so a slow frame never
// piles messages up, and it sleeps without a timer while nobody wants frames.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/handles_win.h"

namespace nimbril::host {

// The display refresh rate in hertz (60 when the system does not say).
double DisplayRefreshHz();

class FrameClock {
 public:
  // Posts `message` (wParam 0, lParam 0) to `target` at most once per period.
  FrameClock(HWND target, UINT message, double refresh_hz = DisplayRefreshHz());
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // A frame is wanted: the next frame message comes at the next frame time.
  void Request();
  // The window handled the frame message; the clock may post the next one.
  void FrameHandled();
  double PeriodSeconds() const { return period_s_; }

 private:
  void Run() noexcept;
  void WaitForNextTick();

  HWND target_;
  UINT message_;
  double period_s_;
  UniqueHandle timer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool outstanding_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// Seconds from the performance counter, for the scene's clock.
double PerformanceSeconds();

}  // namespace nimbril::host
