#include "shell/context_menu_win.h"

#include "app/language.h"
#include "app/paths.h"
#include "shell/autostart_win.h"
#include "shell/registry_win.h"

namespace nimbril {
namespace {

bool WriteVerbEntry(const ShellVerbEntry& entry) {
  const UniqueRegKey verb = CreateUserKey(entry.key);
  if (!verb) return false;
  bool ok = WriteStringValue(verb.get(), L"", entry.caption);
  ok = WriteStringValue(verb.get(), L"Position", entry.position) && ok;
  ok = WriteStringValue(verb.get(), L"icon", entry.icon) && ok;
  ok = WriteStringValue(verb.get(), L"HasLUAShield", entry.has_lua_shield) && ok;
  const UniqueRegKey command = CreateUserKey(entry.key + L"\\command");
  if (!command) return false;
  return WriteStringValue(command.get(), L"", entry.command) && ok;
}

}  // namespace

ShellEntryFiles CurrentShellEntryFiles() {
  ShellEntryFiles files;
  files.program_file = ProgramFilePath();
  files.starter_file = Paths().ProgramFolder + L"VeltraneStarter.exe";
  files.icon_file = Paths().ResFolder + L"Images\\tray.ico";
  return files;
}

bool SetDesktopMenuEntry(bool add) {
  if (!add) return ApplyDesktopMenuEntry(false, {}, {});
  return ApplyDesktopMenuEntry(
      true, CurrentShellEntryFiles(),
      Translate(L"Veltrane", kLanguageSection, L"DesktopRightClickMenuItemName"));
}

bool ApplyDesktopMenuEntry(bool add, const ShellEntryFiles& files, const std::wstring& caption) {
  if (!add) return DeleteUserKeyTree(DesktopMenuKey());
  return WriteVerbEntry(DesktopMenuEntry(files, caption));
}

bool SetSendToEntries(bool add) {
  if (!add) return ApplySendToEntries(false, {}, {});
  return ApplySendToEntries(true, CurrentShellEntryFiles(), Translate(L"SendTo Nimbril"));
}

bool ApplySendToEntries(bool add, const ShellEntryFiles& files, const std::wstring& caption) {
  bool all_ok = true;
  for (const ShellVerbEntry& entry : SendToEntries(files, caption)) {
    const bool ok = add ? WriteVerbEntry(entry) : DeleteUserKeyTree(entry.key);
    all_ok = ok && all_ok;
  }
  return all_ok;
}

}  // namespace nimbril
