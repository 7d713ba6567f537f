#pragma once
// Which foreground window counts as a full-screen application (a video, a game, a
// presentation) that the launcher must not cover when asked to show.
#include <string_view>

#include "base/int_rect.h"

namespace nimbril {

// The classes of the windows that make up the desktop itself, in any case: the
// desktop window ("#32769", the foreground window when nothing else has the focus)
// and the shell's "Progman" and "WorkerW".
bool IsDesktopWindowClass(std::wstring_view class_name);

// True when the window covers exactly the monitor (all four edges equal) and is not
// the desktop itself: neither of a desktop class nor the shell's own window.
bool IsFullScreenApplication(const IntRect& window, const IntRect& monitor,
                             std::wstring_view class_name, bool is_shell_window = false);

}  // namespace nimbril
