#pragma once
// The launcher's entries in Explorer's context menus: one on the desktop background,
// and a send-to entry on files, folders and shortcuts.
#include <windows.h>

#include <functional>
#include <string>

#include "shell/shell_entries.h"

namespace nimbril {

// The files of this installation the entries point at.
ShellEntryFiles CurrentShellEntryFiles();

// Adds or removes the desktop background entry with the translated caption. Returns
// false when the registry refused; a failed add leaves the entry as it was.
[[nodiscard]] bool SetDesktopMenuEntry(bool add);
[[nodiscard]] bool ApplyDesktopMenuEntry(bool add, const ShellEntryFiles& files,
                                         const std::wstring& caption);

// Adds or removes the five send-to entries; one class failing does not stop the
// others. Returns false when any of them failed.
[[nodiscard]] bool SetSendToEntries(bool add);
[[nodiscard]] bool ApplySendToEntries(bool add, const ShellEntryFiles& files,
                                      const std::wstring& caption);

// Writes one string value of a key (WriteStringValue in the program).
using RegistryValueWriter =
    std::function<bool(HKEY key, const std::wstring& name, const std::wstring& value)>;

// Adds or rewrites one verb entry, its "command" subkey first. When a write fails, a
// verb key this call created is removed again, so the menu never gains an entry that
// does nothing.
[[nodiscard]] bool WriteVerbEntry(const ShellVerbEntry& entry, const RegistryValueWriter& write);

}  // namespace nimbril
