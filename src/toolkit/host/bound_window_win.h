#pragma once
// A top-level window whose messages all go to one object. The object is bound at
// WM_NCCREATE, so it sees the creation messages too, and forgotten at WM_NCDESTROY,
// so WM_DESTROY still finds the handle valid (what was registered on the window
// can be revoked there). A handler that throws gives the message its default
// handling.
//
//   class Form {
//     LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);  // may throw
//     BoundWindow<Form> window_{*this};
//   };
//   wc.lpfnWndProc = &BoundWindow<Form>::WindowProc;
//   if (!window_.Create(...)) ...
#include <windows.h>

#include <optional>

#include "base/callback_guard.h"

namespace nimbril::host {

template <typename Owner>
class BoundWindow {
 public:
  explicit BoundWindow(Owner& owner) noexcept : owner_(owner) {}
  ~BoundWindow() { Destroy(); }
  BoundWindow(const BoundWindow&) = delete;
  BoundWindow& operator=(const BoundWindow&) = delete;

  // False when the window could not be made (or one exists already).
  [[nodiscard]] bool Create(DWORD ex_style, LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y,
                            int width, int height, HWND parent, HINSTANCE instance) noexcept {
    if (hwnd_) return false;
    return CreateWindowExW(ex_style, class_name, title, style, x, y, width, height, parent, nullptr, instance,
                           this) != nullptr;
  }

  HWND get() const noexcept { return hwnd_; }

  // The owner handles WM_DESTROY while get() is still the window; afterwards get()
  // is null.
  void Destroy() noexcept {
    if (hwnd_) DestroyWindow(hwnd_);
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) Bind(hwnd, lp);
    auto* self = reinterpret_cast<BoundWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    const std::optional<LRESULT> answer = GuardCallback(
        [&] { return std::optional<LRESULT>(self->owner_.HandleMessage(msg, wp, lp)); }, std::optional<LRESULT>());
    const LRESULT result = answer ? *answer : DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
    }
    return result;
  }

 private:
  static void Bind(HWND hwnd, LPARAM lp) noexcept {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
    auto* self = create ? static_cast<BoundWindow*>(create->lpCreateParams) : nullptr;
    if (!self) return;
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }

  Owner& owner_;
  HWND hwnd_ = nullptr;
};

}  // namespace nimbril::host
