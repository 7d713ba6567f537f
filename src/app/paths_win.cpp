/*
 * Looks up the user and system folders through Windows, creates the missing data folders and
 * publishes the finished set in one process-wide value. InitDataFolders drives this and finds the
 * temp folder first, because the later user folder lookups fall back to it. ResolveItemPath takes
 * the program folder from the published value when it gets no base, so it relies on that call
 * having run.
 */
#include "app/paths.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "base/file_io.h"
#include "base/handles_win.h"
#include "base/module_path_win.h"
#include "base/path_util.h"
#include "base/text.h"

namespace nimbril {
namespace {

AppPaths g_paths;

std::wstring TempFolder() {
  wchar_t buf[MAX_PATH + 2] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  return WithTrailingBackslash(std::wstring(buf, n));
}

std::wstring DocumentsOr(const std::wstring& fallback) {
  wchar_t buf[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buf))) {
    const std::wstring folder = WithTrailingBackslash(buf);
    // A registered documents folder can be gone, for instance on a disconnected drive, so it must
    // exist now to be used.
    if (FolderExists(folder)) return folder;
  }
  return fallback;
}

// A value under the user's "Shell Folders" key, trimmed, expanded and with a
// trailing backslash; the fallback when missing or not an existing folder.
std::wstring ShellFolderOr(const wchar_t* value_name, const std::wstring& fallback) {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                    0, KEY_READ, key.put()) != ERROR_SUCCESS) {
    return fallback;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  // The first query asks only for type and size; a value that is not text, or holds no bytes,
  // takes the fallback.
  if (RegQueryValueExW(key.get(), value_name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0) {
    return fallback;
  }
  // Registry text may lack its terminator, so one zeroed character is added: 10 bytes give 6
  // characters, the last of which stays zero.
  std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.get(), value_name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes) !=
      ERROR_SUCCESS) {
    return fallback;
  }
  const std::wstring folder = WithTrailingBackslash(ExpandEnvVars(Trim(buf.data())));
  return FolderExists(folder) ? folder : fallback;
}

std::wstring SystemDriveRoot() {
  wchar_t buf[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
  if (n >= 2 && buf[1] == L':') return std::wstring(buf, 2) + L"\\";
  return L"C:\\";
}

}  // namespace

const AppPaths& Paths() { return g_paths; }

void EnsureFolder(const std::wstring& path) {
  if (ShouldCreateFolder(path, FolderExists(path))) CreateDirectoryW(Trim(path).c_str(), nullptr);
}

std::optional<std::wstring> EnvironmentValue(std::wstring_view name) {
  const std::wstring n(name);
  const DWORD size = GetEnvironmentVariableW(n.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD got = GetEnvironmentVariableW(n.c_str(), value.data(), size);
  // The first call counts the terminator and this one does not: "abc" gives 4, then 3. A result of
  // size or more means the value grew in between; an empty variable gives 0 and counts as nothing.
  if (got == 0 || got >= size) return std::nullopt;
  value.resize(got);
  return value;
}

std::wstring ExpandEnvVars(const std::wstring& path) { return ExpandEnvVarsWith(path, EnvironmentValue); }

std::wstring ResolveItemPath(const std::wstring& path, const std::wstring& base) {
  // Variables are expanded first, so the path is joined by its real start and not by a "%NAME%".
  return CombinePath(base.empty() ? g_paths.ProgramFolder : base, ExpandEnvVars(path));
}

void InitDataFolders() {
  const std::wstring temp = TempFolder();
  const std::wstring documents = DocumentsOr(temp);
  const std::wstring program = ModuleFolder();
  AppPaths p = ComputeDataPaths(program, documents, FolderExists(program + L"AppData\\"));
  p.TempFolder = temp;
  p.PicturesFolder = ShellFolderOr(L"My Pictures", temp);
  p.MusicFolder = ShellFolderOr(L"My Music", temp);
  p.DesktopFolder = ShellFolderOr(L"Desktop", temp);
  p.SystemDriveRoot = SystemDriveRoot();
  for (const std::wstring& folder : FoldersToCreate(p)) EnsureFolder(folder);
  // Published last, so Paths() stays empty until every value is computed and the folders have been
  // tried.
  g_paths = std::move(p);
}

}  // namespace nimbril
