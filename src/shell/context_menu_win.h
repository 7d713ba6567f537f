#pragma once
// The launcher's entries in Explorer's context menus: one on the desktop background,
// and a send-to entry on files, folders and shortcuts.
#include <string>

#include "shell/shell_entries.h"

namespace nimbril {

// The files of this installation the entries point at.
ShellEntryFiles CurrentShellEntryFiles();

// Adds or removes the desktop background entry with the translated caption. Returns
// false when the registry refused.
bool SetDesktopMenuEntry(bool add);
bool ApplyDesktopMenuEntry(bool add, const ShellEntryFiles& files, const std::wstring& caption);

// Adds or removes the five send-to entries; one class failing does not stop the
// others. Returns false when any of them failed.
bool SetSendToEntries(bool add);
bool ApplySendToEntries(bool add, const ShellEntryFiles& files, const std::wstring& caption);

}  // namespace nimbril
