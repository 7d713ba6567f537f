/*
 * Collects programs from shell links and, for the top-level set, from the registry's uninstall
 * entries, then moves those named in Explorer's usage records to the front. DiscoverApplications
 * drives this over one DiscoveryList, which refuses a path it already holds, so the order of
 * folders, registry roots and sources decides which entry for a path survives. Folders, keys and
 * links that can't be read are skipped and the search goes on.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/handles_win.h"
#include "base/path_util.h"
#include "base/text.h"
#include "items/discovery.h"

namespace nimbril {
namespace {

constexpr wchar_t kShellFoldersKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kUserAssistKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist";
// Registry value names run to 16383 characters, so this leaves room for the terminator; subkey
// names are shorter still.
constexpr DWORD kMaxRegistryName = 16384;

bool Exists(const std::wstring& path) { return FileExists(path); }

// A string value (expanded when stored as REG_EXPAND_SZ); nullopt when missing.
std::optional<std::wstring> ReadRegString(HKEY key, const wchar_t* name) {
  DWORD bytes = 0;
  // REG_SZ alone also admits REG_EXPAND_SZ values, expanded.
  const DWORD flags = RRF_RT_REG_SZ;
  // The first call only measures; the value may grow before the second, which then fails and
  // counts as missing.
  if (RegGetValueW(key, nullptr, name, flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
  std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 2, L'\0');
  bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
  if (RegGetValueW(key, nullptr, name, flags, nullptr, buf.data(), &bytes) != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(buf.data());
}

std::vector<std::wstring> SubkeyNames(HKEY key) {
  std::vector<std::wstring> names;
  std::vector<wchar_t> buf(kMaxRegistryName);
  for (DWORD i = 0;; ++i) {
    // Reset on each round, because the call replaces the buffer's size with the length of the name
    // it returned.
    DWORD len = kMaxRegistryName;
    const LONG r = RegEnumKeyExW(key, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    // A name too long for the buffer is passed over; any other error ends the list with what was
    // read.
    if (r == ERROR_SUCCESS) names.emplace_back(buf.data(), len);
    else if (r != ERROR_MORE_DATA) break;
  }
  return names;
}

std::vector<std::wstring> ValueNames(HKEY key) {
  std::vector<std::wstring> names;
  std::vector<wchar_t> buf(kMaxRegistryName);
  for (DWORD i = 0;; ++i) {
    DWORD len = kMaxRegistryName;
    const LONG r = RegEnumValueW(key, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r == ERROR_SUCCESS) names.emplace_back(buf.data(), len);
    else if (r != ERROR_MORE_DATA) break;
  }
  return names;
}

// Empty when the shell can't name the folder, so callers must test for that before appending a
// subfolder.
std::wstring CsidlFolder(int csidl) {
  wchar_t buf[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf))) return L"";
  return WithTrailingBackslash(buf);
}

// The user's folder as the "Shell Folders" key names it, else as the shell reports it.
std::wstring UserShellFolder(const wchar_t* value_name, int csidl) {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, key.put()) == ERROR_SUCCESS) {
    if (auto value = ReadRegString(key.get(), value_name)) {
      const std::wstring folder = WithTrailingBackslash(Trim(*value));
      if (!Trim(*value).empty()) return folder;
    }
  }
  return CsidlFolder(csidl);
}

// The order matters twice: entries are listed folder by folder, and a program linked from two
// folders keeps the link from the earlier one. Folders that couldn't be found stay in the list as
// empty strings, which LinkFilesIn answers with no files.
std::vector<std::wstring> FoldersOf(DiscoverySet which) {
  if (which == DiscoverySet::kAccessories) {
    const std::wstring common = CsidlFolder(CSIDL_COMMON_PROGRAMS);
    const std::wstring user = CsidlFolder(CSIDL_PROGRAMS);
    // Keeps a missing base empty; with the subfolder appended it would become a relative path,
    // searched for in the current directory.
    auto under = [](const std::wstring& base, const wchar_t* sub) {
      return base.empty() ? std::wstring() : base + sub;
    };
    return {under(common, L"Accessories\\"), under(common, L"Accessories\\Tablet PC\\"),
            under(common, L"Accessories\\System Tools\\"), under(user, L"Accessories\\"),
            under(user, L"Accessibility\\"), under(user, L"System Tools\\")};
  }
  const std::wstring app_data = UserShellFolder(L"AppData", CSIDL_APPDATA);
  const std::wstring quick_launch =
      app_data.empty() ? std::wstring() : app_data + L"Microsoft\\Internet Explorer\\Quick Launch\\";
  return {UserShellFolder(L"Desktop", CSIDL_DESKTOPDIRECTORY),
          CsidlFolder(CSIDL_COMMON_DESKTOPDIRECTORY),
          quick_launch,
          quick_launch.empty() ? std::wstring() : quick_launch + L"User Pinned\\TaskBar\\",
          CsidlFolder(CSIDL_STARTMENU),
          CsidlFolder(CSIDL_STARTUP),
          CsidlFolder(CSIDL_COMMON_STARTUP),
          CsidlFolder(CSIDL_COMMON_PROGRAMS)};
}

// The ".lnk" files lying directly in the folder, in the order the file system lists them.
std::vector<std::wstring> LinkFilesIn(const std::wstring& folder) {
  std::vector<std::wstring> files;
  if (folder.empty()) return files;
  WIN32_FIND_DATAW data{};
  UniqueFind find(FindFirstFileW((folder + L"*.lnk").c_str(), &data));
  if (!find) return files;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::wstring name = data.cFileName;
    // The wildcard is also matched against short 8.3 names, so *.lnk can bring in longer
    // extensions such as .lnkx.
    if (EqualsNoCase(ExtensionPart(name), L".lnk")) files.push_back(folder + name);
  } while (FindNextFileW(find.get(), &data));
  return files;
}

// The name Explorer shows for the file; shortcut files never show their extension.
std::wstring ShellDisplayName(const std::wstring& file) {
  SHFILEINFOW info{};
  std::wstring name;
  if (SHGetFileInfoW(file.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME)) name = info.szDisplayName;
  if (name.empty()) name = std::wstring(FileNamePart(file));
  if (name.size() > 4 && EqualsNoCase(std::wstring_view(name).substr(name.size() - 4), L".lnk")) {
    name.resize(name.size() - 4);
  }
  return name;
}

// Needs COM running on the calling thread, which AddShellLinks sees to. Only a link that can't be
// created or loaded gives nullopt; a field that can't be read keeps its default.
std::optional<TXShortcut> ReadShellLink(const std::wstring& file) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.put_void()))) {
    return std::nullopt;
  }
  ComPtr<IPersistFile> persist = link.As<IPersistFile>();
  if (!persist || FAILED(persist->Load(file.c_str(), STGM_READ))) return std::nullopt;
  std::vector<wchar_t> buf(32768);
  const int cap = static_cast<int>(buf.size());
  TXShortcut s;
  s.caption = ShellDisplayName(file);
  if (SUCCEEDED(link->GetPath(buf.data(), cap, nullptr, 0))) s.path = buf.data();
  // Cleared before each reuse, so a call that succeeds without writing text can't hand on the
  // previous field.
  buf[0] = L'\0';
  if (SUCCEEDED(link->GetArguments(buf.data(), cap))) s.arguments = buf.data();
  buf[0] = L'\0';
  if (SUCCEEDED(link->GetWorkingDirectory(buf.data(), cap))) s.working_folder = buf.data();
  buf[0] = L'\0';
  if (SUCCEEDED(link->GetDescription(buf.data(), cap))) s.description = buf.data();
  WORD hotkey = 0;
  if (SUCCEEDED(link->GetHotkey(&hotkey))) s.hotkey = hotkey;
  int show = SW_SHOWNORMAL;
  if (SUCCEEDED(link->GetShowCmd(&show))) s.show_command = show;
  return s;
}

void AddShellLinks(DiscoverySet which, DiscoveryList& list) {
  // Declared before the loops so that it outlives the COM pointers made inside ReadShellLink.
  ComApartment com;
  for (const std::wstring& folder : FoldersOf(which)) {
    for (const std::wstring& file : LinkFilesIn(folder)) {
      std::optional<TXShortcut> s = ReadShellLink(file);
      if (!s || !IsListableLinkTarget(s->path, Exists)) continue;
      s->path = Trim(s->path);
      list.Add(std::move(*s));
    }
  }
}

// Both registry views: programs installed as 32-bit register under the other one.
void AddUninstallEntries(DiscoveryList& list) {
  // The user's own entries come first and win over machine-wide ones with the same path; whatever
  // both views show is added once.
  const HKEY roots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
  const REGSAM views[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
  for (HKEY root : roots) {
    for (REGSAM view : views) {
      UniqueRegKey uninstall;
      if (RegOpenKeyExW(root, kUninstallKey, 0, KEY_READ | view, uninstall.put()) != ERROR_SUCCESS) continue;
      for (const std::wstring& name : SubkeyNames(uninstall.get())) {
        UniqueRegKey entry;
        if (RegOpenKeyExW(uninstall.get(), name.c_str(), 0, KEY_READ | view, entry.put()) != ERROR_SUCCESS) {
          continue;
        }
        const auto display_name = ReadRegString(entry.get(), L"DisplayName");
        const auto display_icon = ReadRegString(entry.get(), L"DisplayIcon");
        if (!display_name || !display_icon) continue;
        TXShortcut s;
        if (UninstallEntryToShortcut(*display_name, *display_icon, Exists, s)) list.Add(std::move(s));
      }
    }
  }
}

// Newer systems record programs as "{known folder id}\rest of the path".
std::wstring ResolveKnownFolderPrefix(const std::wstring& name) {
  // A GUID in braces fills positions 0 to 37 and the backslash sits at 38, so the rest starts at
  // 39; a size of 40 ensures at least one character of it. The size is tested first because it
  // makes the indexing valid.
  if (name.size() < 40 || name[0] != L'{' || name[37] != L'}' || name[38] != L'\\') return name;
  GUID id{};
  if (FAILED(CLSIDFromString(name.substr(0, 38).c_str(), &id))) return name;
  PWSTR folder = nullptr;
  std::wstring resolved = name;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder)) && folder) {
    resolved = WithTrailingBackslash(folder) + name.substr(39);
  }
  // Runs on failure too; freeing null does nothing.
  CoTaskMemFree(folder);
  return resolved;
}

// Decodes the value names under each Count subkey to paths and keeps those that exist as files.
// The values' data isn't read, so the result follows the registry's listing order, which
// RankByUsage takes over.
std::vector<std::wstring> UsageRecordedFiles() {
  std::vector<std::wstring> files;
  UniqueRegKey assist;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserAssistKey, 0, KEY_READ, assist.put()) != ERROR_SUCCESS) return files;
  for (const std::wstring& sub : SubkeyNames(assist.get())) {
    UniqueRegKey count;
    if (RegOpenKeyExW(assist.get(), (sub + L"\\Count").c_str(), 0, KEY_READ, count.put()) != ERROR_SUCCESS) {
      continue;
    }
    for (const std::wstring& encoded : ValueNames(count.get())) {
      const std::wstring decoded = ResolveKnownFolderPrefix(Rot13(encoded));
      if (FileExists(decoded)) files.push_back(decoded);
    }
  }
  return files;
}

}  // namespace

std::vector<TXShortcut> DiscoverApplications(DiscoverySet which) {
  DiscoveryList list;
  try {
    // Links go in first, so a program also found among the uninstall entries keeps its link's
    // arguments, working folder and description.
    AddShellLinks(which, list);
    if (which == DiscoverySet::kTopLevel) {
      AddUninstallEntries(list);
      // Has to come last, since it only moves entries already in the list.
      list.RankByUsage(UsageRecordedFiles());
    }
  } catch (...) {
    // Whatever was found so far still makes a useful first page.
  }
  return list.Take();
}

}  // namespace nimbril
