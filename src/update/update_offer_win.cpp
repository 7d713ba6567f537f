/*
 * Opens one of three targets through the shell, in falling order of preference. Each is judged
 * usable or not beforehand: once one is picked, its failure is returned and the next is not tried.
 */
#include "update/update_offer_win.h"

#include <shellapi.h>

#include "update/update_address.h"

namespace nimbril {
namespace {

bool ShellOpen(HWND owner, const std::wstring& file, const wchar_t* folder) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // The shell shows no error box, so a failure is seen only in the return value.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpDirectory = folder;
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The folder must end in a backslash, as the parts are simply joined.
std::wstring UpdaterPath(const std::wstring& program_folder) { return program_folder + L"Update\\update.EXE"; }

bool OpenUpdate(HWND owner, const std::wstring& address, const std::wstring& program_folder) {
  if (!address.empty() && IsSafeHttpsAddress(address)) return ShellOpen(owner, address, nullptr);
  const std::wstring updater = UpdaterPath(program_folder);
  // An empty folder would give a relative path, looked up from the current directory.
  if (!program_folder.empty() && IsFile(updater)) {
    const std::wstring folder = program_folder + L"Update\\";
    return ShellOpen(owner, updater, folder.c_str());
  }
  return ShellOpen(owner, std::wstring(kHomePage), nullptr);
}

}  // namespace nimbril
