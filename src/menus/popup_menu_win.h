#pragma once
// A Win32 pop-up menu built from a menu model and opened at a screen point. The
// owner comes to the front first and gets a WM_NULL after, so that a click
// elsewhere closes the menu.
#include <windows.h>

#include "menus/menu_model.h"

namespace nimbril {

enum class MenuAlign {
  kBottom,   // the menu's bottom edge at the point (the notification area)
  kTopLeft,  // its top-left corner at the point (a right click in the launcher)
};

// The row chosen (its position in menu.rows()), or -1 when the menu was closed.
int TrackMenuModel(HWND owner, const MenuModel& menu, POINT at, MenuAlign align = MenuAlign::kBottom);

}  // namespace nimbril
