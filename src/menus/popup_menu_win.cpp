/*
 * Turns the visible rows of a menu model into a temporary Win32 menu, waits while it is open and
 * returns the position of the chosen row, leaving the caller to run that row's handler.
 */
#include "menus/popup_menu_win.h"

#include "base/handles_win.h"

namespace nimbril {
namespace {

constexpr UINT kFirstRowId = 1;  // 0 is "nothing chosen"

struct MenuTraits {
  static HMENU Invalid() noexcept { return nullptr; }
  static bool IsValid(HMENU h) noexcept { return h != nullptr; }
  static void Close(HMENU h) noexcept { DestroyMenu(h); }
};
using UniqueMenu = UniqueResource<HMENU, MenuTraits>;

}  // namespace

int TrackMenuModel(HWND owner, const MenuModel& menu, POINT at) {
  UniqueMenu popup(CreatePopupMenu());
  if (!popup) return -1;
  const auto& rows = menu.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    if (row.hidden) continue;
    if (row.separator()) {
      AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (row.checked) flags |= MF_CHECKED;
    if (!row.enabled) flags |= MF_GRAYED;
    // The id comes from the position among all rows, hidden ones and separators included: row 5
    // gets id 6 and comes back as 5 below.
    AppendMenuW(popup.get(), flags, kFirstRowId + i, row.caption.c_str());
  }
  SetForegroundWindow(owner);
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  // A closed menu and a failed call both give 0, which becomes -1.
  if (chosen < kFirstRowId || chosen - kFirstRowId >= rows.size()) return -1;
  return static_cast<int>(chosen - kFirstRowId);
}

}  // namespace nimbril
