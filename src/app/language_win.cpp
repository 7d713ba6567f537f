/*
 * Holds the process's one LanguageState behind a mutex and offers it as free functions. Lookups
 * and accessors lock, then return copies. SelectLanguage switches under the lock but saves the
 * choice and runs the handlers after releasing it. Until InitLanguage has run there is no table
 * folder, and texts come back unchanged.
 */
#include "app/language.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "app/language_state.h"
#include "app/paths.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "base/file_io.h"
#include "base/handles_win.h"
#include "base/text.h"

namespace nimbril {
namespace {

// Language tables are small; anything bigger is not one.
constexpr std::size_t kMaxTableBytes = 8u << 20;

LanguageFileAccess RealFiles() {
  LanguageFileAccess files;
  files.file_exists = [](const std::wstring& path) { return FileExists(path); };
  files.read_file = [](const std::wstring& path) { return ReadFileBytes(path, kMaxTableBytes); };
  return files;
}

struct ProcessLanguage {
  std::mutex mutex;
  LanguageState state;
  std::map<int, LanguageChangedHandler> handlers;
  // Handles count up and are not reused after a removal, so a stale handle cannot remove a later
  // handler.
  int next_handle = 1;
};

ProcessLanguage& Instance() {
  // Built on first use, and the language guarantees that threads arriving together get one
  // finished object.
  static ProcessLanguage instance;
  return instance;
}

}  // namespace

void InitLanguage() {
  InitLanguage(Paths().LangFolder, ReadSetting(setting::LangName));
}

void InitLanguage(const std::wstring& lang_folder, std::wstring_view lang_name) {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  // Replaces the state but not the handlers, and tells none of them; only SelectLanguage notifies.
  language.state = LanguageState(lang_folder, RealFiles());
  language.state.Select(lang_name);
}

std::wstring Translate(std::wstring_view text, std::wstring_view section, std::wstring_view identifier) {
  ProcessLanguage& language = Instance();
  // Held through the file check and the first table read, so other threads wait for the load
  // instead of repeating it. The mutex is not recursive: nothing run under it may call these
  // functions.
  std::lock_guard lock(language.mutex);
  return language.state.Translate(text, section, identifier);
}

std::wstring CurrentLangName() {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  // The return value is copied before the lock is released; a reference could change under the
  // caller during a switch.
  return language.state.lang_name();
}

std::wstring LanguageFile() {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  return language.state.language_file();
}

std::wstring LanguageName() {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  return language.state.language_name();
}

bool IsSimplifiedChinese() {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  return language.state.IsSimplifiedChinese();
}

bool SelectLanguage(std::wstring_view lang_name) {
  // Applies the same default as Select, so an empty name while "Default" is in force counts as no
  // change.
  const std::wstring name = lang_name.empty() ? std::wstring(kDefaultLangName) : std::wstring(lang_name);
  ProcessLanguage& language = Instance();
  std::vector<LanguageChangedHandler> to_notify;
  {
    std::lock_guard lock(language.mutex);
    // An exact comparison: "german" after "German" is a switch, although IndexOfCurrentLanguage
    // treats them as equal.
    if (name == language.state.lang_name()) return false;
    language.state.Select(name);
    // Copies let a handler add or remove handlers without disturbing this loop. One removed after
    // this point still runs for this switch.
    for (const auto& [handle, handler] : language.handlers) to_notify.push_back(handler);
  }
  // The choice stays in force for this run even when the file cannot be written.
  (void)SaveSetting(setting::LangName, name);
  // Outside the lock: handlers translate their captions. One that fails does not
  // keep the others in the old language.
  for (const LanguageChangedHandler& handler : to_notify) {
    if (handler) GuardCallback(handler);
  }
  return true;
}

int AddLanguageChangedHandler(LanguageChangedHandler handler) {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  const int handle = language.next_handle++;
  language.handlers.emplace(handle, std::move(handler));
  return handle;
}

void RemoveLanguageChangedHandler(int handle) {
  ProcessLanguage& language = Instance();
  std::lock_guard lock(language.mutex);
  language.handlers.erase(handle);
}

std::vector<std::wstring> AvailableLanguages() {
  std::wstring folder;
  {
    ProcessLanguage& language = Instance();
    std::lock_guard lock(language.mutex);
    // Only the folder is read under the lock, so a slow directory listing does not hold up
    // translations.
    folder = language.state.lang_folder();
  }
  std::vector<std::wstring> files;
  if (folder.empty()) return files;
  WIN32_FIND_DATAW found;
  UniqueFind find(FindFirstFileW((folder + L"*.txt").c_str(), &found));
  if (!find) return files;
  do {
    // A directory may also be named like a table.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.emplace_back(found.cFileName);
  } while (FindNextFileW(find.get(), &found));
  return LanguageNamesFromFileNames(files);
}

int IndexOfCurrentLanguage(const std::vector<std::wstring>& names) {
  // Taken once, so all names are compared with the same language even if another thread switches
  // meanwhile.
  const std::wstring current = CurrentLangName();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsNoCase(names[i], current)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace nimbril
