/*
 * Fills in a window class from a spec and registers it, refusing a spec without a name or
 * procedure.
 */
#include "base/window_class_win.h"

namespace nimbril {

bool RegisterWindowClass(const WindowClassSpec& window_class) noexcept {
  if (!window_class.name || !*window_class.name || !window_class.procedure) return false;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = window_class.style;
  wc.lpfnWndProc = window_class.procedure;
  wc.hInstance = window_class.instance ? window_class.instance : GetModuleHandleW(nullptr);
  if (window_class.arrow_cursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = window_class.name;
  // The error code is read only after a failed registration, when it is current.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace nimbril
