#include "support/test_support_win.h"

#include <shellapi.h>

#include <vector>

namespace nimbril::testing {

TempDir::TempDir() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, base);
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(base) + L"nimbril-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++counter) + L"\\";
    // Creation fails when the folder already exists, so a name clash moves on to the next counter
    // value and two objects never share a folder.
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

TempDir::~TempDir() { RemoveTree(path_); }

void RemoveTree(const std::wstring& folder) {
  std::wstring dir = folder;
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW((dir + L"*").c_str(), &fd));
  if (find) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = dir + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        // DeleteFileW refuses read-only files, so the attributes are cleared first.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find.get(), &fd));
  }
  // The open search keeps a handle on the folder, which would stop its removal.
  find.reset();
  RemoveDirectoryW(dir.c_str());
}

bool CopyTree(const std::wstring& from, const std::wstring& to) {
  std::wstring src = from, dst = to;
  // Both paths must be non-empty, as back() has no meaning on an empty string.
  if (src.back() != L'\\') src += L'\\';
  if (dst.back() != L'\\') dst += L'\\';
  // The result is not needed: a folder that is already there is filled further, and files of the
  // same name are overwritten.
  CreateDirectoryW(dst.c_str(), nullptr);
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW((src + L"*").c_str(), &fd));
  if (!find) return false;
  bool ok = true;
  do {
    const std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The copy stands before "&& ok", so one failure does not keep the remaining entries from
      // being copied.
      ok = CopyTree(src + name, dst + name) && ok;
    } else {
      ok = CopyFileW((src + name).c_str(), (dst + name).c_str(), FALSE) && ok;
    }
  } while (FindNextFileW(find.get(), &fd));
  return ok;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
  UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  DWORD wrote = 0;
  return WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}

std::string ReadBytes(const std::wstring& path) {
  // Full sharing lets the file be read while another process still has it open for writing.
  UniqueFile f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return {};
  std::string out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f.get(), buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  return out;
}

std::wstring ThisProgramFolder() {
  std::vector<wchar_t> buf(32768);
  const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  std::wstring path(buf.data(), n);
  // The + 1 keeps the backslash; C:\t\a.exe gives C:\t\.
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The queue is emptied before each check, and the condition is asked at least once even with a
    // timeout of 0.
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return condition();
    // A new file or an ended process posts no message, so the sleep is cut to 20 ms and the
    // condition asked again.
    const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20));
    // MWMO_INPUTAVAILABLE also wakes for messages that were seen earlier but are still queued;
    // without it they would wait out the 20 ms.
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void PumpFor(std::chrono::milliseconds duration) {
  PumpUntil([] { return false; }, duration);
}

HWND FindWindowOfProcess(const wchar_t* class_name, DWORD process_id) {
  HWND found = nullptr;
  HWND w = nullptr;
  // Each search goes on behind the last window found, so windows of the same class in other
  // processes are passed over.
  while ((w = FindWindowExW(nullptr, w, class_name, nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == process_id) {
      found = w;
      break;
    }
  }
  return found;
}

POINT CentreOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool PopupMenuShows() {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

std::wstring StaticTexts(HWND window) {
  std::wstring texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (lstrcmpiW(cls, L"Static") == 0) {
          wchar_t text[1024] = {};
          // A window of a hung process must not hold the test up.
          SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, nullptr);
          *reinterpret_cast<std::wstring*>(param) += std::wstring(text) + L"\n";
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

LRESULT SendCopyData(HWND target, std::string_view bytes, bool add_terminator, DWORD timeout_ms) {
  std::vector<char> buf(bytes.begin(), bytes.end());
  if (add_terminator) buf.push_back('\0');
  COPYDATASTRUCT cds{};
  cds.dwData = 0;
  cds.cbData = static_cast<DWORD>(buf.size());
  cds.lpData = buf.empty() ? nullptr : buf.data();
  DWORD_PTR result = 0;
  // The call blocks until the target answers or the time is up, so buf outlives its use. A timeout
  // returns 0, the same as an answer of 0.
  SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, timeout_ms, &result);
  return static_cast<LRESULT>(result);
}

}  // namespace nimbril::testing
