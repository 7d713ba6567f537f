/*
 * Collects what a start plan needs to know about the machine into one MachineFacts value. Paths,
 * system folders and the language are read at once, while file checks, environment, browser and
 * shortcut look-ups are handed over as functions that run when called. The browser look-up tries
 * the shell's association first and then the registry.
 */
#include "launch/machine_facts_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "app/language.h"
#include "app/paths.h"
#include "base/file_io.h"
#include "base/handles_win.h"
#include "base/text.h"

namespace nimbril {
namespace {

std::wstring SystemFolderPath() {
  wchar_t buf[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(buf, MAX_PATH);
  // On success the length excludes the terminator; for a short buffer the call returns the size it
  // needs instead. So 0 and anything from MAX_PATH up mean that buf holds no usable path.
  return n > 0 && n < MAX_PATH ? WithTrailingBackslash(std::wstring(buf, n)) : std::wstring();
}

std::wstring WindowsFolderPath() {
  wchar_t buf[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? WithTrailingBackslash(std::wstring(buf, n)) : std::wstring();
}

std::wstring AssociatedBrowser() {
  wchar_t buf[MAX_PATH * 2] = {};
  DWORD chars = static_cast<DWORD>(std::size(buf));
  if (FAILED(AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_EXECUTABLE, L"http", nullptr, buf, &chars))) {
    return {};
  }
  return Trim(buf);
}

std::wstring BrowserFromRegistry() {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
    return {};
  }
  DWORD type = 0;
  DWORD bytes = 0;
  // This first call only asks for type and size, so that non-text, empty or oversized values are
  // refused before any memory is reserved.
  if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0 || bytes > 64 * 1024) {
    return {};
  }
  // Registry text may be stored without a terminator, so one extra zero character is reserved. 10
  // bytes give 6 characters, 5 of data and the zero; an odd 11 bytes also give 6, which still
  // holds them.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
      ERROR_SUCCESS) {
    return {};
  }
  // Cuts at the first zero, dropping the spare character and any terminator stored with the value.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return BrowserFromOpenCommand(value);
}

}  // namespace

std::wstring DefaultBrowser() {
  std::wstring browser = AssociatedBrowser();
  // An association can name a program that is no longer on disk; it then counts as unknown and the
  // registry decides.
  if (!browser.empty() && FileExists(browser)) return browser;
  return BrowserFromRegistry();
}

// Uses COM, so the calling thread must have initialised it; otherwise creating the link object
// fails and the result is empty.
std::wstring ReadShortcutTarget(const std::wstring& link_file) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return {};
  }
  ComPtr<IPersistFile> file = link.As<IPersistFile>();
  if (!file || FAILED(file->Load(link_file.c_str(), STGM_READ))) return {};
  wchar_t target[MAX_PATH * 2] = {};
  // GetPath answers S_FALSE, a success code, when the link has no file path, as with a link to a
  // virtual folder. Comparing with S_OK turns that into an empty result too.
  if (link->GetPath(target, static_cast<int>(std::size(target)), nullptr, SLGP_RAWPATH) != S_OK) return {};
  std::wstring path = target;
  // A raw path may still hold a variable such as %ProgramFiles%.
  if (path.find(L'%') != std::wstring::npos) path = ExpandEnvVars(path);
  return path;
}

MachineFacts CurrentMachineFacts() {
  const AppPaths& paths = Paths();
  MachineFacts facts;
  facts.ProgramFolder = paths.ProgramFolder;
  facts.LinksFolder = paths.LinksFolder;
  facts.MusicFolder = paths.MusicFolder;
  facts.PicturesFolder = paths.PicturesFolder;
  facts.DesktopFolder = paths.DesktopFolder;
  facts.SystemFolder = SystemFolderPath();
  facts.WindowsFolder = WindowsFolderPath();
  facts.simplified_chinese = IsSimplifiedChinese();
  facts.file_exists = [](const std::wstring& path) { return FileExists(path); };
  facts.folder_exists = [](const std::wstring& path) { return FolderExists(path); };
  facts.environment = EnvironmentValue;
  facts.default_browser = DefaultBrowser;
  facts.shortcut_target = ReadShortcutTarget;
  return facts;
}

}  // namespace nimbril
