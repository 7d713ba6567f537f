/*
 * Runs the process's timers on Windows through one message-only window. Arm and Disarm start and
 * stop system timers on that window under the timer's id, and WindowProc passes each resulting
 * WM_TIMER to the registry by that id. The manager is created on first request and shared through
 * a single slot.
 */
#include "toolkit/timer_manager_win.h"

#include "base/callback_guard.h"
#include "base/window_class_win.h"

namespace nimbril {
namespace {

constexpr wchar_t kWindowClass[] = L"TXTimerMgrWindow";

std::unique_ptr<TXTimerMgr>& ManagerSlot() {
  static std::unique_ptr<TXTimerMgr> manager;
  return manager;
}

}  // namespace

std::unique_ptr<TXTimerMgr> TXTimerMgr::Create() noexcept {
  return GuardCallback(
      []() -> std::unique_ptr<TXTimerMgr> {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        if (!RegisterWindowClass({kWindowClass, &TXTimerMgr::WindowProc})) return nullptr;

        // The object must exist before its window, since its address is handed over as the
        // creation parameter. If the window fails, the pointer frees the object.
        std::unique_ptr<TXTimerMgr> manager(new TXTimerMgr());
        // A message-only window: never shown, receives no broadcasts, only its ticks.
        manager->window_.reset(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, instance, manager.get()));
        if (!manager->window_) return nullptr;
        return manager;
      },
      std::unique_ptr<TXTimerMgr>());
}

TXTimerMgr::~TXTimerMgr() = default;

LRESULT CALLBACK TXTimerMgr::WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    // WM_NCCREATE arrives while CreateWindowExW is still running, so later messages find the
    // manager. It still goes on to DefWindowProcW, whose result lets creation continue.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_TIMER && wparam > 0) {
    auto* manager = reinterpret_cast<TXTimerMgr*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (manager) manager->registry_.Dispatch(static_cast<TimerId>(wparam));
    return 0;
  } else if (message == WM_NCDESTROY) {
    // A message arriving after this finds null and not a manager being destroyed.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void TXTimerMgr::Arm(TimerId id, std::uint32_t interval_ms) noexcept {
  // Setting an id that is already running on this window replaces that timer and restarts its
  // countdown.
  if (window_) SetTimer(window_.get(), static_cast<UINT_PTR>(id), interval_ms, nullptr);
}

void TXTimerMgr::Disarm(TimerId id) noexcept {
  // KillTimer does not remove a WM_TIMER already in the queue, so Dispatch can still receive this
  // id afterwards.
  if (window_) KillTimer(window_.get(), static_cast<UINT_PTR>(id));
}

TXTimerMgr* TimerMgr() noexcept {
  std::unique_ptr<TXTimerMgr>& slot = ManagerSlot();
  // A failed creation leaves the slot empty, so the next call tries again; so does a call after
  // DestroyTimerMgr.
  if (!slot) slot = TXTimerMgr::Create();
  return slot.get();
}

void DestroyTimerMgr() noexcept { ManagerSlot().reset(); }

TimerHost* DefaultTimerHost() noexcept {
  TXTimerMgr* manager = TimerMgr();
  return manager ? &manager->host() : nullptr;
}

}  // namespace nimbril
