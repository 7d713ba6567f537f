#include "base/window_class_win.h"

namespace nimbril {

bool RegisterWindowClass(const WindowClassSpec& spec) noexcept {
  if (!spec.name || !*spec.name || !spec.procedure) return false;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = spec.style;
  wc.lpfnWndProc = spec.procedure;
  wc.hInstance = spec.instance ? spec.instance : GetModuleHandleW(nullptr);
  if (spec.arrow_cursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = spec.name;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace nimbril
