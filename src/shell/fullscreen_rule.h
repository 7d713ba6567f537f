#pragma once
// Which foreground window counts as a full-screen application (a video, a game, a
// presentation) that the launcher must not cover when asked to show.
#include <string_view>

namespace nimbril {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// True when the window covers exactly the monitor (all four edges equal) and is not
// the desktop itself (class "Progman" or "WorkerW", in any case).
bool IsFullScreenApplication(const ScreenRect& window, const ScreenRect& monitor,
                             std::wstring_view class_name);

}  // namespace nimbril
