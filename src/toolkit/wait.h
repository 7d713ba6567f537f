#pragma once
// Waiting while the thread's queued messages keep running: timers tick, windows
// paint, posted results arrive. The wait blocks on the message queue, never spins.
// Re-entrancy is the caller's concern: any handler may run inside.
#include <chrono>
#include <cstdint>
#include <functional>

namespace nimbril {

// Runs queued messages until `ms` milliseconds have passed. Returns false early when
// the thread was asked to quit (the request is posted again for the main loop).
bool Wait(std::uint32_t ms);

// Runs queued messages until `condition` holds or `timeout` has passed; returns the
// condition's last answer. The condition is checked after every batch of messages
// and at least every few milliseconds, for changes made by other threads. A quit
// request ends the wait early, as for Wait.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace nimbril
