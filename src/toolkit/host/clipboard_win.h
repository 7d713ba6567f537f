#pragma once
// Unicode text on the system clipboard.
#include <windows.h>

#include <optional>
#include <string>

namespace nimbril::host {

// nullopt when the clipboard holds no text or cannot be opened.
std::optional<std::wstring> ReadClipboardText(HWND owner);
[[nodiscard]] bool WriteClipboardText(HWND owner, const std::wstring& text);

}  // namespace nimbril::host
