// Gives a fresh machine the shortcuts a user's Windows has: a few programs on the
// desktop and in the start menu, and the accessories in their own folder.
//   seed_shortcuts.exe
// Programs missing on this machine are skipped; existing shortcuts are kept.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "base/handles_win.h"

namespace {

using nimbril::ComApartment;
using nimbril::ComPtr;

struct Shortcut {
  int folder;              // CSIDL of the folder the shortcut goes into
  const wchar_t* subfolder;  // below it, or empty
  const wchar_t* caption;  // the file name without ".lnk"
  const wchar_t* program;  // relative to the Windows folder, or a full path
  const wchar_t* description;
};

// The CSIDL_COMMON_PROGRAMS entries go into the start menu shared by all users, so saving them
// needs write access there; the other two folders belong to the current user.
constexpr Shortcut kShortcuts[] = {
    {CSIDL_DESKTOPDIRECTORY, L"", L"Notepad", L"system32\\notepad.exe", L"Edits plain text"},
    {CSIDL_DESKTOPDIRECTORY, L"", L"Internet Explorer", L"%ProgramFiles%\\Internet Explorer\\iexplore.exe",
     L"Browses the web"},
    {CSIDL_DESKTOPDIRECTORY, L"", L"Minesweeper", L"system32\\winemine.exe", L"A game of mines"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Registry Editor", L"regedit.exe", L"Edits the registry"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Wine Configuration", L"system32\\winecfg.exe", L"Sets up the system"},
    {CSIDL_COMMON_PROGRAMS, L"", L"WordPad", L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe",
     L"Edits documents"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Command Prompt", L"system32\\cmd.exe", L"Runs commands"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Task Manager", L"system32\\taskmgr.exe", L"Shows running programs"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Control Panel", L"system32\\control.exe", L"Changes settings"},
    {CSIDL_COMMON_PROGRAMS, L"", L"Help", L"hh.exe", L"Reads help files"},
    {CSIDL_COMMON_PROGRAMS, L"Accessories", L"Clock", L"system32\\clock.exe", L"Shows the time"},
    {CSIDL_COMMON_PROGRAMS, L"Accessories", L"File Manager", L"system32\\winefile.exe",
     L"Manages files"},
    {CSIDL_COMMON_PROGRAMS, L"Accessories", L"Write", L"system32\\write.exe", L"Edits documents"},
    {CSIDL_COMMON_PROGRAMS, L"Accessories\\System Tools", L"System Information",
     L"system32\\msinfo32.exe", L"Describes the system"},
    {CSIDL_PROGRAMS, L"Accessories", L"Help Viewer", L"system32\\winhlp32.exe", L"Reads old help files"},
    {CSIDL_PROGRAMS, L"System Tools", L"About Windows", L"system32\\winver.exe",
     L"Shows the system's version"},
};

// The returned length counts the closing null, so a value above the buffer size means the result
// did not fit. The text then comes back unexpanded, as it does when the call fails.
std::wstring Expand(const std::wstring& text) {
  wchar_t out[MAX_PATH * 2] = {};
  const DWORD n = ExpandEnvironmentStringsW(text.c_str(), out, MAX_PATH * 2);
  return n > 0 && n <= MAX_PATH * 2 ? std::wstring(out) : text;
}

// A colon after expansion marks a full path, which is returned as it is. Anything else is put
// below the Windows folder: with C:\Windows, "regedit.exe" becomes C:\Windows\regedit.exe. The
// result is empty when the Windows folder cannot be read, and Seed then skips the entry.
std::wstring ProgramPath(const wchar_t* program) {
  const std::wstring path = Expand(program);
  if (path.find(L':') != std::wstring::npos) return path;
  wchar_t windows[MAX_PATH] = {};
  if (!GetWindowsDirectoryW(windows, MAX_PATH)) return {};
  return std::wstring(windows) + L"\\" + path;
}

// CSIDL_FLAG_CREATE makes the base folder if it is missing, but the subfolder is only added to the
// text; Seed creates it before saving. An empty result means the base folder could not be had.
std::wstring FolderOf(const Shortcut& s) {
  wchar_t base[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, s.folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, base))) {
    return {};
  }
  std::wstring folder = base;
  if (*s.subfolder) folder += std::wstring(L"\\") + s.subfolder;
  return folder;
}

// A folder of that name counts as absent, since both the programs and the links looked for are
// plain files.
bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Needs COM running on the calling thread, which Seed's ComApartment is there for. An existing
// file at link would be replaced, so the caller checks for one first.
HRESULT SaveShortcut(const std::wstring& link, const std::wstring& program, const wchar_t* description) {
  ComPtr<IShellLinkW> shell_link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shell_link.put_void());
  if (FAILED(hr)) return hr;
  shell_link->SetPath(program.c_str());
  // The program starts in its own folder, the part before the last backslash:
  // C:\Windows\system32\notepad.exe gives C:\Windows\system32.
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  shell_link->SetWorkingDirectory(folder.c_str());
  shell_link->SetDescription(description);
  ComPtr<IPersistFile> file;
  // Saving goes through a second interface of the same object, so the path, folder and description
  // set above are what lands in the file.
  hr = shell_link->QueryInterface(IID_IPersistFile, file.put_void());
  if (FAILED(hr)) return hr;
  return file->Save(link.c_str(), TRUE);
}

// Works through the whole table even when an entry fails, and returns 1 if at least one did.
int Seed() {
  // Declared ahead of the loop so that it outlives the COM pointers made inside SaveShortcut.
  ComApartment com;
  int failures = 0;
  for (const Shortcut& s : kShortcuts) {
    const std::wstring program = ProgramPath(s.program);
    // A missing program is not a failure: a machine with none of them still ends with 0.
    if (program.empty() || !FileExists(program)) continue;
    const std::wstring folder = FolderOf(s);
    if (folder.empty()) {
      ++failures;
      continue;
    }
    // Creates the levels in between as well, which "Accessories\System Tools" needs. The result is
    // not looked at because an existing folder is also reported as an error code; a folder that
    // could not be made shows up as a failed save below.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const std::wstring link = folder + L"\\" + s.caption + L".lnk";
    // Makes a second run harmless: a link the user has changed since is left alone.
    if (FileExists(link)) continue;
    const HRESULT hr = SaveShortcut(link, program, s.description);
    if (FAILED(hr)) {
      std::fwprintf(stderr, L"cannot write %ls (0x%08lx)\n", link.c_str(), static_cast<unsigned long>(hr));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain() {
  try {
    return Seed();
  } catch (...) {
    return 1;
  }
}
