#pragma once
// What the launcher does once the user accepts an update: open the download page,
// else the user's own updater beside the program, else the home page. Nothing
// downloaded is ever run; pages only open in the user's browser.
#include <windows.h>

#include <string>

namespace nimbril {

// The updater a user may keep beside the program ("Update\update.EXE").
std::wstring UpdaterPath(const std::wstring& program_folder);

// `address` is the page the update text named (empty when none); an address that
// is not a safe https one counts as none. False when nothing could be opened.
[[nodiscard]] bool OpenUpdate(HWND owner, const std::wstring& address, const std::wstring& program_folder);

}  // namespace nimbril
