#pragma once
// Stand-ins for Explorer's desktop windows, which Wine does not have: a host of the
// given class ("Progman" or "WorkerW") covering the primary monitor, its
// "SHELLDLL_DefView" child and a real list view titled "FolderView" inside.
#include <windows.h>

#include "base/handles_win.h"

namespace nimbril::testing {

// Window classes used by the stand-ins and test windows; registered once.
void RegisterStandInClasses();

// A top-level test window of the class, painted in the colour (and printing in it).
UniqueWindow MakeTopWindow(const wchar_t* class_name, const RECT& rect, COLORREF color,
                           bool visible);

struct StandInDesktop {
  UniqueWindow host;  // owns and destroys the children
  HWND view = nullptr;
  HWND icon_list = nullptr;
};

// list_title other than "FolderView" makes a look-alike that is not the desktop.
StandInDesktop MakeStandInDesktop(const wchar_t* host_class, COLORREF wallpaper_color,
                                  const wchar_t* list_title = L"FolderView",
                                  bool with_list = true);

RECT PrimaryMonitorRect();

}  // namespace nimbril::testing
