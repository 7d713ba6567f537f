#include "shell/fullscreen_rule.h"

#include "base/text.h"

namespace nimbril {

bool IsFullScreenApplication(const ScreenRect& window, const ScreenRect& monitor,
                             std::wstring_view class_name) {
  if (window != monitor) return false;
  return !EqualsNoCase(class_name, L"workerw") && !EqualsNoCase(class_name, L"progman");
}

}  // namespace nimbril
