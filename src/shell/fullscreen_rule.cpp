/*
 * Judges a window from its rectangle and class name alone, without asking the system anything.
 */
#include "shell/fullscreen_rule.h"

#include "base/text.h"

namespace nimbril {

bool IsDesktopWindowClass(std::wstring_view class_name) {
  return EqualsNoCase(class_name, L"#32769") || EqualsNoCase(class_name, L"progman") ||
         EqualsNoCase(class_name, L"workerw");
}

bool IsFullScreenApplication(const IntRect& window, const IntRect& monitor,
                             std::wstring_view class_name, bool is_shell_window) {
  // A maximized window that leaves a 40-pixel taskbar free, 1920 x 1040 on a 1920 x 1080 monitor,
  // fails here.
  if (window != monitor || is_shell_window) return false;
  return !IsDesktopWindowClass(class_name);
}

}  // namespace nimbril
