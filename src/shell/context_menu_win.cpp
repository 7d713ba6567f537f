#include "shell/context_menu_win.h"

#include "app/language.h"
#include "app/paths.h"
#include "shell/autostart_win.h"
#include "shell/registry_win.h"

namespace nimbril {
namespace {

bool WriteVerbValues(const ShellVerbEntry& entry, const RegistryValueWriter& write) {
  // The command first: a verb without one would show in the menu and do nothing.
  const UniqueRegKey command = CreateUserKey(entry.key + L"\\command");
  // The empty name addresses the key's default value, which is where Explorer reads a verb's
  // command line.
  if (!command || !write(command.get(), L"", entry.command)) return false;
  const UniqueRegKey verb = CreateUserKey(entry.key);
  return verb && write(verb.get(), L"", entry.caption) &&
         write(verb.get(), L"Position", entry.position) && write(verb.get(), L"icon", entry.icon) &&
         write(verb.get(), L"HasLUAShield", entry.has_lua_shield);
}

}  // namespace

bool WriteVerbEntry(const ShellVerbEntry& entry, const RegistryValueWriter& write) {
  // Asked before anything is written: creating the command subkey also brings the verb key above
  // it into being, and a new entry would then look like an old one.
  const bool is_new = UserKeyMissing(entry.key);
  if (WriteVerbValues(entry, write)) return true;
  // A failed add leaves no entry behind; one that was there before stays.
  if (is_new) (void)DeleteUserKeyTree(entry.key);
  return false;
}

ShellEntryFiles CurrentShellEntryFiles() {
  ShellEntryFiles files;
  files.program_file = ProgramFilePath();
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
  return WriteVerbEntry(DesktopMenuEntry(files, caption), &WriteStringValue);
}

bool SetSendToEntries(bool add) {
  if (!add) return ApplySendToEntries(false, {}, {});
  return ApplySendToEntries(true, CurrentShellEntryFiles(), Translate(L"SendTo Nimbril"));
}

bool ApplySendToEntries(bool add, const ShellEntryFiles& files, const std::wstring& caption) {
  bool all_ok = true;
  for (const ShellVerbEntry& entry : SendToEntries(files, caption)) {
    const bool ok = add ? WriteVerbEntry(entry, &WriteStringValue) : DeleteUserKeyTree(entry.key);
    // The outcome is worked out before it is combined, so an earlier failure cannot short-circuit
    // the work on a later entry.
    all_ok = ok && all_ok;
  }
  return all_ok;
}

}  // namespace nimbril
