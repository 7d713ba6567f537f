#pragma once
// Every window procedure, timer callback and thread procedure runs its body through
// GuardCallback, so that no exception ever unwinds into the system: a failing handler
// gives up its own work and the program carries on.
#include <exception>
#include <type_traits>
#include <utility>

namespace nimbril {

template <typename F, typename R = std::invoke_result_t<F>>
R GuardCallback(F&& body, R on_failure) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    return on_failure;
  }
}

template <typename F>
void GuardCallback(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}

}  // namespace nimbril
