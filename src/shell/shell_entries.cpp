#include "shell/shell_entries.h"

#include "base/text.h"

namespace nimbril {

std::wstring QuoteProgramPath(std::wstring_view path) {
  std::wstring_view bare = TrimView(path);
  // A path cannot contain quotes; strip any that came with it so they are not doubled.
  if (bare.size() >= 2 && bare.front() == L'"' && bare.back() == L'"') {
    bare = bare.substr(1, bare.size() - 2);
  }
  std::wstring quoted;
  quoted.reserve(bare.size() + 2);
  quoted += L'"';
  quoted += bare;
  quoted += L'"';
  return quoted;
}

std::wstring AutostartCommandLine(std::wstring_view program_file, std::wstring_view argument) {
  std::wstring line = QuoteProgramPath(program_file);
  if (!argument.empty()) {
    line += L' ';
    // The argument is added as it stands, so one with blanks in it must arrive already quoted.
    line += argument;
  }
  return line;
}

bool SameAutostartCommand(std::wstring_view stored, std::wstring_view wanted) {
  // Quotes do count: a stored path without them differs from the quoted line, even for the same
  // program.
  return EqualsNoCase(TrimView(stored), TrimView(wanted));
}

std::wstring DesktopMenuKey() {
  // The constant already ends in a backslash, so the name follows directly.
  return std::wstring(kDesktopBackgroundShellKey) + kShellEntryName;
}

std::wstring SendToKey(std::wstring_view class_name) {
  std::wstring key = L"Software\\Classes\\";
  key += class_name;
  key += L"\\shell\\";
  key += kShellEntryName;
  return key;
}

ShellVerbEntry DesktopMenuEntry(const ShellEntryFiles& files, std::wstring_view caption) {
  ShellVerbEntry entry;
  entry.key = DesktopMenuKey();
  entry.caption = caption;
  entry.position = L"Bottom";
  entry.icon = files.icon_file;
  entry.command = QuoteProgramPath(files.program_file);
  return entry;
}

std::vector<ShellVerbEntry> SendToEntries(const ShellEntryFiles& files, std::wstring_view caption) {
  std::vector<ShellVerbEntry> entries;
  entries.reserve(kSendToClasses.size());
  // Explorer puts the chosen path in place of %1. The quotes around it keep a path such as C:\My
  // files\a.txt together as one argument.
  const std::wstring command = QuoteProgramPath(files.program_file) + L" \"%1\"";
  for (const wchar_t* class_name : kSendToClasses) {
    ShellVerbEntry entry;
    entry.key = SendToKey(class_name);
    entry.caption = caption;
    entry.icon = files.icon_file;
    entry.command = command;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace nimbril
