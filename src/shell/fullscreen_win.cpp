#include "shell/fullscreen_win.h"

#include "shell/desktop_windows_win.h"
#include "shell/fullscreen_rule.h"

namespace nimbril {
namespace {

ScreenRect ToScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

bool FullScreenAppInFront(HWND launcher, const RECT& monitor) {
  HWND front = GetForegroundWindow();
  if (!front || front == launcher) return false;
  RECT window;
  if (!GetWindowRect(front, &window)) return false;
  return IsFullScreenApplication(ToScreenRect(window), ToScreenRect(monitor),
                                 WindowClassName(front));
}

}  // namespace nimbril
