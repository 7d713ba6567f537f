#pragma once
// The system's choosers behind "Add → File" and "Add → Folder".
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace nimbril {

// The files chosen (several at once, hidden ones shown); a chosen shortcut is the
// .lnk file itself, so its arguments come along. Empty when cancelled.
std::vector<std::wstring> ChooseFiles(HWND owner, const std::wstring& title);

// One file-system folder, opened on start_folder when it exists; nullopt when cancelled.
std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title, const std::wstring& start_folder);

// One JPEG or bitmap file for the background; nullopt when cancelled.
std::optional<std::wstring> ChoosePictureFile(HWND owner, const std::wstring& title);

}  // namespace nimbril
