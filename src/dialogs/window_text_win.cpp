/*
 * Reads a window's whole text by asking for its length, copying into a buffer one character
 * longer, and trimming to what was copied.
 */
#include "dialogs/window_text_win.h"

#include <algorithm>

namespace nimbril::dialogs {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

}  // namespace nimbril::dialogs
