#pragma once
// The registry entries that tie the launcher into Windows (the Run value and the
// Explorer context-menu verbs), as plain data built by pure functions, so the exact
// keys, values and command lines are the same in the tests and in the program.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

// Value and verb name under which every entry is registered.
inline constexpr wchar_t kShellEntryName[] = L"Nimbril";

// All keys live under HKEY_CURRENT_USER.
inline constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kDesktopBackgroundShellKey[] =
    L"Software\\Classes\\Directory\\background\\shell\\";
inline constexpr std::array<const wchar_t*, 5> kSendToClasses = {
    L"*", L"AllFilesystemObjects", L"Directory", L"InternetShortcut", L"lnkfile"};

// Quotes a program path for a command line. A path is never left bare: with blanks
// in it, an unquoted "C:\Program Files\x.exe" would first try "C:\Program.exe".
std::wstring QuoteProgramPath(std::wstring_view path);

// The Run value: the quoted program path, then a blank and the argument when one is
// given.
std::wstring AutostartCommandLine(std::wstring_view program_file, std::wstring_view argument);

// Whether a stored Run value already says the same: case and surrounding blanks do
// not count.
bool SameAutostartCommand(std::wstring_view stored, std::wstring_view wanted);

// A verb key of the Explorer context menus with its values.
struct ShellVerbEntry {
  std::wstring key;        // relative to HKEY_CURRENT_USER
  std::wstring caption;    // the key's default value
  std::wstring position;   // "Position"
  std::wstring icon;       // "icon"
  std::wstring has_lua_shield = L"0";  // "HasLUAShield"
  std::wstring command;    // default value of the subkey "command"
};

// The files the entries point at.
struct ShellEntryFiles {
  std::wstring program_file;  // the launcher's own executable
  std::wstring icon_file;     // Images\tray.ico in the resource folder
};

// The desktop background entry: shown at the bottom of the menu, starts the launcher
// without argument, which shows it.
ShellVerbEntry DesktopMenuEntry(const ShellEntryFiles& files, std::wstring_view caption);
std::wstring DesktopMenuKey();

// The send-to entries, one per class of kSendToClasses in that order: they start the
// launcher with the chosen object's path in double quotes.
std::vector<ShellVerbEntry> SendToEntries(const ShellEntryFiles& files, std::wstring_view caption);
std::wstring SendToKey(std::wstring_view class_name);

}  // namespace nimbril
