/*
 * Keeps the launcher's value under the user's Run key in step with the setting. The calls narrow
 * down to SetAutostartFor, which opens the key and then deletes, keeps or writes the value.
 */
#include "shell/autostart_win.h"

#include <windows.h>

#include "app/paths.h"
#include "base/module_path_win.h"
#include "base/path_util.h"
#include "shell/registry_win.h"
#include "shell/shell_entries.h"

namespace nimbril {

std::wstring ProgramFilePath() {
  const std::wstring module = ModuleFilePath();
  const std::wstring& folder = Paths().ProgramFolder;
  // The folder is joined without a separator, so it must end in a backslash; when it is empty the
  // module's own path is used unchanged.
  if (folder.empty() || module.empty()) return module;
  return folder + std::wstring(FileNamePart(module));
}

std::wstring AutostartArgument(bool desk_mode) { return desk_mode ? L"" : L"start"; }

bool ApplyAutostartSetting(bool auto_start, bool desk_mode) {
  return SetAutostart(auto_start, kShellEntryName, AutostartArgument(desk_mode));
}

bool SetAutostart(bool enabled, const std::wstring& name, const std::wstring& argument) {
  return SetAutostartFor(enabled, name, argument, ProgramFilePath());
}

bool SetAutostartFor(bool enabled, const std::wstring& name, const std::wstring& argument,
                     const std::wstring& program_file) {
  const UniqueRegKey run = CreateUserKey(kRunKey);
  if (!run) return false;
  // Deleting comes before the path check, so autostart can be switched off even when the program's
  // path is unknown.
  if (!enabled) return DeleteValue(run.get(), name);
  if (program_file.empty()) return false;
  const std::wstring wanted = AutostartCommandLine(program_file, argument);
  const std::optional<std::wstring> stored = ReadStringValue(run.get(), name);
  if (stored && SameAutostartCommand(*stored, wanted)) return true;
  return WriteStringValue(run.get(), name, wanted);
}

}  // namespace nimbril
