#pragma once
// Starting with the user's logon: the launcher's value under the Run key.
#include <string>

namespace nimbril {

// The launcher's own executable: the program folder and the module's file name.
std::wstring ProgramFilePath();

// Enabled: writes the Run value `name` as the quoted program path plus the argument,
// unless the stored value already says the same (case and surrounding blanks aside).
// Disabled: deletes the value. Returns false when the registry refused; the entry is
// then left as it was.
bool SetAutostart(bool enabled, const std::wstring& name, const std::wstring& argument);
// The same for a given program file.
bool SetAutostartFor(bool enabled, const std::wstring& name, const std::wstring& argument,
                     const std::wstring& program_file);

// The argument the Run value carries: "start" (stay hidden) outside desk mode, none in
// desk mode, where the launcher shows itself on the desktop at once.
std::wstring AutostartArgument(bool desk_mode);

// What form creation and a desk-mode switch do: the "Nimbril" Run value on or off as
// `AutoStart` says, with the argument for the mode.
bool ApplyAutostartSetting(bool auto_start, bool desk_mode);

}  // namespace nimbril
