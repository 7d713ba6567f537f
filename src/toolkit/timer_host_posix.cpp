#include "toolkit/timer.h"

namespace nimbril {

// Without a message loop there is nothing to deliver ticks: timers stay idle.
TimerHost* DefaultTimerHost() noexcept { return nullptr; }

}  // namespace nimbril
