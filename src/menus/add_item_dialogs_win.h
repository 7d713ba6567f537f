#pragma once
// The system's choosers behind "Add → File" and "Add → Folder".
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbril {

// The files chosen (several at once, hidden ones shown); a chosen shortcut is the
// .lnk file itself, so its arguments come along. Empty when cancelled.
std::vector<std::wstring> ChooseFiles(HWND owner, const std::wstring& title);

// One file, chosen with the filters (each a caption and its patterns) and opened
// in start_folder when it exists; a chosen shortcut is the .lnk file itself.
// nullopt when cancelled.
struct FileChoice {
  std::wstring title;
  std::vector<std::pair<std::wstring, std::wstring>> filters;
  std::wstring start_folder;
};
std::optional<std::wstring> ChooseOneFile(HWND owner, const FileChoice& choice);

// One file-system folder, opened on start_folder when it exists; nullopt when cancelled.
std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title, const std::wstring& start_folder);

// One JPEG or bitmap file for the background; nullopt when cancelled.
std::optional<std::wstring> ChoosePictureFile(HWND owner, const std::wstring& title);

}  // namespace nimbril
