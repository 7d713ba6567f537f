/*
 * Finds the Explorer windows behind the desktop, keeps one copy of them and answers questions
 * about the pointer, the foreground window and the selection. KnownDesktopWindows searches once
 * and afterwards only reads the copy, even if nothing was found; RefreshDesktopWindows searches
 * again when the copy is empty or its list window is gone. Both return a reference to the same
 * copy, so a refresh also changes what earlier callers see through theirs.
 */
#include "shell/desktop_windows_win.h"

#include <commctrl.h>

#include "base/callback_guard.h"

namespace nimbril {
namespace {

// A desktop list that hangs (Explorer busy) must not freeze the activation poll.
constexpr UINT kListQueryTimeoutMs = 100;

// Fills all three handles or none, so a set icon list implies a set view and host.
DesktopWindows DesktopWindowsOf(HWND top) {
  DesktopWindows found;
  HWND view = FindWindowExW(top, nullptr, L"SHELLDLL_DefView", nullptr);
  if (!view) return found;
  HWND list = FindWindowExW(view, nullptr, L"SysListView32", L"FolderView");
  if (!list) return found;
  found.host = top;
  found.view = view;
  found.icon_list = list;
  return found;
}

BOOL CALLBACK CheckTopWindow(HWND top, LPARAM param) noexcept {
  return GuardCallback(
      [&]() -> BOOL {
        auto* result = reinterpret_cast<DesktopWindows*>(param);
        *result = DesktopWindowsOf(top);
        // FALSE ends the enumeration at the first match. A miss leaves an empty result and goes
        // on, as does a callback that falls back to the guard's TRUE.
        return result->found() ? FALSE : TRUE;
      },
      TRUE);
}

struct KnownState {
  DesktopWindows windows;
  bool searched = false;
};

KnownState& Known() {
  static KnownState known;
  return known;
}

}  // namespace

DesktopWindows FindDesktopWindows() {
  DesktopWindows result;
  EnumWindows(CheckTopWindow, reinterpret_cast<LPARAM>(&result));
  if (!result.found()) result = {};
  return result;
}

const DesktopWindows& KnownDesktopWindows() {
  KnownState& known = Known();
  if (!known.searched) {
    known.windows = FindDesktopWindows();
    known.searched = true;
  }
  return known.windows;
}

const DesktopWindows& RefreshDesktopWindows() {
  KnownState& known = Known();
  if (!known.searched || !known.windows.found() || !IsWindow(known.windows.icon_list)) {
    known.windows = FindDesktopWindows();
    known.searched = true;
  }
  return known.windows;
}

std::wstring WindowClassName(HWND window) {
  if (!window) return {};
  // Room for 128 characters and the terminating null.
  wchar_t name[129] = {};
  const int n = GetClassNameW(window, name, 129);
  return n > 0 ? std::wstring(name, n) : std::wstring();
}

std::wstring ForegroundClassName() { return WindowClassName(GetForegroundWindow()); }

bool PointerOverDesktopView(const DesktopWindows& desktop) {
  if (!desktop.found()) return false;
  POINT pt;
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  // Compared by handle, so another window lying over the icons makes the answer no.
  return under && (under == desktop.icon_list || under == desktop.view);
}

bool PointerOnDesktop(const DesktopWindows& desktop) {
  const std::wstring cls = ForegroundClassName();
  if (cls != L"Progman" && cls != L"WorkerW") return false;
  return PointerOverDesktopView(desktop);
}

int DesktopSelectedCount(const DesktopWindows& desktop) {
  if (!desktop.icon_list || !IsWindow(desktop.icon_list)) return 0;
  // The message carries no pointers, so it is safe across processes; the timeout
  // keeps a hung Explorer from blocking the caller.
  DWORD_PTR count = 0;
  // A zero return means failure or timeout, and the count is then not used.
  if (!SendMessageTimeoutW(desktop.icon_list, LVM_GETSELECTEDCOUNT, 0, 0,
                           SMTO_ABORTIFHUNG | SMTO_BLOCK, kListQueryTimeoutMs, &count)) {
    return 0;
  }
  return static_cast<int>(count);
}

}  // namespace nimbril
