#pragma once
// The windows that make up the Explorer desktop: the host ("Progman", or "WorkerW"
// when the system moved the desktop view there), its view and the icon list inside.
#include <windows.h>

#include <string>

namespace nimbril {

struct DesktopWindows {
  HWND host = nullptr;       // DesktopHost
  HWND view = nullptr;       // DesktopView, class "SHELLDLL_DefView"
  HWND icon_list = nullptr;  // DesktopIconList, "SysListView32" titled "FolderView"

  bool found() const { return icon_list != nullptr; }
};

// Looks through the top-level windows in z-order for the first one holding a desktop
// view with its icon list; all empty when there is none.
DesktopWindows FindDesktopWindows();

// The process's copy, kept for its life and looked up on first use. Refresh finds the
// windows again when the icon list is gone (Explorer restarted) or was never found;
// the desk watch and the capture call it, the 50 ms poll only reads the copy.
const DesktopWindows& KnownDesktopWindows();
const DesktopWindows& RefreshDesktopWindows();

// The class name (at most 128 characters) of the foreground window; empty when none.
std::wstring ForegroundClassName();
// The class name of any window, at most 128 characters.
std::wstring WindowClassName(HWND window);

// Whether the window under the pointer is the desktop's icon list or its view.
bool PointerOverDesktopView(const DesktopWindows& desktop);
// The same, and the foreground window is the desktop itself ("Progman" or "WorkerW").
bool PointerOnDesktop(const DesktopWindows& desktop);

// How many desktop icons are selected; 0 when the list does not answer.
int DesktopSelectedCount(const DesktopWindows& desktop);

}  // namespace nimbril
