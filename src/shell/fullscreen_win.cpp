/*
 * Gathers the handle, rectangle and class of a front window and leaves the verdict to
 * IsFullScreenApplication.
 */
#include "shell/fullscreen_win.h"

#include "shell/desktop_windows_win.h"
#include "shell/fullscreen_rule.h"

namespace nimbril {
namespace {

IntRect ToIntRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

bool FullScreenAppInFront(HWND launcher, const RECT& monitor) {
  return IsFullScreenAppWindow(GetForegroundWindow(), launcher, monitor);
}

bool IsFullScreenAppWindow(HWND front, HWND launcher, const RECT& monitor) {
  if (!front || front == launcher) return false;
  RECT window;
  if (!GetWindowRect(front, &window)) return false;
  // The handles are compared as well as the class name, so the shell's own window is excluded
  // whatever its class is called.
  const bool is_shell = front == GetDesktopWindow() || front == GetShellWindow();
  return IsFullScreenApplication(ToIntRect(window), ToIntRect(monitor),
                                 WindowClassName(front), is_shell);
}

}  // namespace nimbril
