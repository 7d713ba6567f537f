/*
 * Gets the running executable's path, growing the buffer until it fits, and cuts the folder from
 * it.
 */
#include "base/module_path_win.h"

#include <windows.h>

#include <vector>

namespace nimbril {

std::wstring ModuleFilePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A count equal to the buffer size means the path was cut off, so the loop retries with 520
    // characters after 260, and so on.
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring ModuleFolder() {
  const std::wstring path = ModuleFilePath();
  // Without a backslash, npos + 1 wraps to 0 and the folder is empty.
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace nimbril
