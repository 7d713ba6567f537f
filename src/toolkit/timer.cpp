#include "toolkit/timer.h"

namespace nimbril {

TXTimer::TXTimer(TimerHost* host) : host_(host) {
  if (host_) id_ = host_->Register(*this);
}

TXTimer::~TXTimer() {
  // Stops the system timer at once; a tick already queued finds no live timer.
  enabled_ = false;
  Changed();
  if (host_) host_->Unregister(*this);
}

void TXTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TXTimer::SetInterval(std::uint32_t interval_ms) {
  if (interval_ms < kMinIntervalMs) interval_ms = kMinIntervalMs;
  if (interval_ms == interval_ms_) return;
  interval_ms_ = interval_ms;
  Changed();
}

void TXTimer::Changed() noexcept {
  if (host_) host_->UpdateTimer(*this);
}

}  // namespace nimbril
