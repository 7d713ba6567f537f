#include "menus/popup_menu_win.h"

#include "base/handles_win.h"

namespace nimbril {
namespace {

bool HasShownRows(const MenuModel& menu, const std::string& component) {
  return !ShownRows(menu, component).empty();
}

// Fills `popup` with the rows under `parent`; a submenu is owned by its parent menu
// once appended, so only the top level needs its own owner.
void AppendRows(HMENU popup, const MenuModel& menu, std::string_view parent, int depth) {
  const auto& rows = menu.rows();
  for (std::size_t i : ShownRows(menu, parent)) {
    const MenuRow& row = rows[i];
    if (row.separator()) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (row.checked) flags |= MF_CHECKED;
    if (!row.enabled) flags |= MF_GRAYED;
    if (row.handler == MenuHandler::kNone && depth < 4 && HasShownRows(menu, row.component)) {
      UniqueMenu sub(CreatePopupMenu());
      if (!sub) continue;
      AppendRows(sub.get(), menu, row.component, depth + 1);
      if (AppendMenuW(popup, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.get()), row.caption.c_str())) {
        (void)sub.release();
      }
      continue;
    }
    AppendMenuW(popup, flags, MenuRowId(i), row.caption.c_str());
    if (row.default_item) SetMenuDefaultItem(popup, MenuRowId(i), FALSE);
  }
}

}  // namespace

UniqueMenu BuildPopupMenu(const MenuModel& menu) {
  UniqueMenu popup(CreatePopupMenu());
  if (popup) AppendRows(popup.get(), menu, "", 0);
  return popup;
}

int TrackMenuModel(HWND owner, const MenuModel& menu, POINT at, MenuAlign align) {
  const UniqueMenu popup = BuildPopupMenu(menu);
  if (!popup) return -1;
  SetForegroundWindow(owner);
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
  flags |= align == MenuAlign::kBottom ? TPM_BOTTOMALIGN : (TPM_TOPALIGN | TPM_LEFTALIGN);
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(popup.get(), flags, at.x, at.y, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  const auto& rows = menu.rows();
  if (chosen < kFirstMenuRowId || chosen - kFirstMenuRowId >= rows.size()) return -1;
  return static_cast<int>(chosen - kFirstMenuRowId);
}

}  // namespace nimbril
