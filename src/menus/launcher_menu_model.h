#pragma once
// The launcher's two context menus as data: pm (the background and the page
// strip) and pmIcon (an icon), and what changes in them each time they open.
#include <functional>
#include <string>
#include <string_view>

#include "menus/menu_model.h"

namespace nimbril {

// File1Click's tags: what the "Add" rows add.
enum class AddKind : int { kFile = 1, kFolder = 2, kSystemItem = 3, kWebAddress = 4, kHomePage = 5 };
// Open1Click's tags.
enum class OpenKind : int { kActivate = 0, kFindLocation = 1, kItemSettings = 2 };

// The address a "Web URL" item starts with; its settings dialog completes it.
inline constexpr wchar_t kWebUrlStart[] = L"http://";
// The icon of the browser and home-page items, relative to the icon folder.
inline constexpr wchar_t kHomePageIcon[] = L"Default\\ie.png";

// pm and pmIcon, top to bottom, with their form captions; a submenu's rows follow
// the row that opens it and name it as their parent.
MenuModel MakeMainMenu();
MenuModel MakeIconMenu();

// What pmPopup shows the check marks of.
struct MainMenuState {
  bool edit_mode = false;
  bool desk_mode = false;
  bool disable_icon_drag_move = false;
  bool background_blur = false;
  bool auto_arrange_icons = false;
  bool auto_arrange_by_usage = false;
  bool real_time = false;
  bool full_screen = false;
  int icon_size = 0;
  int custom_icon_size = 0;
  int current_page = 0;
  int default_page = 0;
  bool windows_vista_or_later = true;
};

using MenuTranslate = std::function<std::wstring(std::wstring_view key)>;
// Whether a row's command can run in this build: rows of dialogs still to come
// stay present and greyed.
using RowAvailable = std::function<bool(const MenuRow& row)>;

// pmPopup: the check marks, "Custom Size(n)", and the rows that cannot run greyed.
void PrepareMainMenu(MenuModel& pm, const MainMenuState& state, const MenuTranslate& translate,
                     const RowAvailable& available);

// pmIconPopup for the ContextIcon's item: which rows it offers and what the
// settings row reads.
void PrepareIconMenu(MenuModel& pm_icon, bool is_folder, std::wstring_view path, const MenuTranslate& translate,
                     const RowAvailable& available);

// A chosen folder as the item's path: with a trailing backslash (a drive root has one).
std::wstring FolderItemPath(std::wstring_view folder);

// The recycle bin's own names, exactly as the item must carry them for "Clear RecycleBin".
bool IsRecycleBinPath(std::wstring_view path);

}  // namespace nimbril
