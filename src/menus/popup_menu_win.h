#pragma once
// A Win32 pop-up menu built from a menu model and opened at a screen point. The
// owner comes to the front first and gets a WM_NULL after, so that a click
// elsewhere closes the menu.
#include <windows.h>

#include "base/handles_win.h"
#include "menus/menu_model.h"

namespace nimbril {

enum class MenuAlign {
  kBottom,   // the menu's bottom edge at the point (the notification area)
  kTopLeft,  // its top-left corner at the point (a right click in the launcher)
};

struct MenuTraits {
  static HMENU Invalid() noexcept { return nullptr; }
  static bool IsValid(HMENU h) noexcept { return h != nullptr; }
  static void Close(HMENU h) noexcept { DestroyMenu(h); }
};
using UniqueMenu = UniqueResource<HMENU, MenuTraits>;

// The command identifier of a row in the built menu.
inline constexpr UINT kFirstMenuRowId = 1;  // 0 is "nothing chosen"
inline UINT MenuRowId(std::size_t row) { return kFirstMenuRowId + static_cast<UINT>(row); }

// The pop-up menu of the model's shown rows, with its submenus, check marks, greyed
// rows and default row.
UniqueMenu BuildPopupMenu(const MenuModel& menu);

// The row chosen (its position in menu.rows()), or -1 when the menu was closed.
int TrackMenuModel(HWND owner, const MenuModel& menu, POINT at, MenuAlign align = MenuAlign::kBottom);

}  // namespace nimbril
