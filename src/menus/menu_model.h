#pragma once
// The launcher's menus as data: each row names its component, its caption, its Tag
// and Hint, whether it is hidden, and what a click on it runs. The Win32 side builds
// the real menu from the rows; the captions are translated here, in one pass.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

// What a click on a row runs; shared by the rows of every menu that offer the same
// command.
enum class MenuHandler {
  kNone,  // a separator or a submenu
  kShowVeltrane1Click,
  kOptions2Click,
  kDeskMode1Click,
  kSilenceMode1Click,
  kBackupRestore1Click,
  kUpdate1Click,
  kReLoad1Click,
  kClose1Click,
  // The main menu pm.
  kFile1Click,
  kwindowMode1Click,
  kAddPage1Click,
  kLargeIcon1Click,
  kAutoArrangeIconsByUsage1Click,
  kEditMode1Click,
  kRefreshBackground1Click,
  kBackgroundBlur1Click,
  kHide1Click,
  kSetAsDefaultPage1Click,
  // The icon menu pmIcon.
  kOpen1Click,
  kClearRecycleBin1Click,
  kSystemMenu1Click,
  kProperties1Click,
  kDelete1Click,
};

struct MenuRow {
  std::string component;  // "Exit1"
  std::wstring caption;   // "-" for a separator
  int tag = 0;
  std::wstring hint;
  bool hidden = false;  // never shown
  MenuHandler handler = MenuHandler::kNone;
  bool checked = false;
  bool enabled = true;
  std::string parent;       // component of the submenu that holds the row; empty: top level
  bool visible = true;      // set when the menu opens (hidden rows never show)
  bool default_item = false;  // drawn bold, what a double-click would choose
  bool separator() const { return caption == L"-"; }
};

class MenuModel {
 public:
  explicit MenuModel(std::vector<MenuRow> rows) : rows_(std::move(rows)) {}
  const std::vector<MenuRow>& rows() const { return rows_; }
  std::vector<MenuRow>& rows() { return rows_; }
  // The row of the component, or null.
  MenuRow* Find(std::string_view component);
  const MenuRow* Find(std::string_view component) const;

 private:
  std::vector<MenuRow> rows_;
};

// The rows a menu shows under the submenu `parent` (empty: the top level), in
// order: no hidden or invisible rows, no separator at either end or after another.
std::vector<std::size_t> ShownRows(const MenuModel& menu, std::string_view parent);

// pmTray, top to bottom, with its form captions.
MenuModel MakeTrayMenu();

// The texts of the running language that TranslateMenus needs: a key's translation
// in section "Lang", and the value of a named entry of that section.
struct MenuTranslator {
  std::function<std::wstring(std::wstring_view key)> translate;
  std::function<std::wstring(std::wstring_view entry, std::wstring_view fallback)> entry;
};

// The texts the same pass sets beside the menu captions.
struct TranslatedShellTexts {
  std::wstring desktop_menu_caption;  // entry "DesktopRightClickMenuItemName"
  std::wstring send_to_caption;       // "SendTo Nimbril"
  std::wstring new_folder_name;       // "NewFolder"
  std::wstring language_name;         // entry "LangName"
};

// The caption table over every given menu (rows a menu does not have are skipped),
// with its specials: Options2 ends in "...", AutoArrangeIconsByUsage1 gets a leading
// "&", windowMode2 copies windowMode1.
TranslatedShellTexts TranslateMenus(const std::vector<MenuModel*>& menus, const MenuTranslator& translator);

// pmTrayPopup: the first row's caption says what a click does now, DeskMode2 carries
// the desk-mode check mark.
void PrepareTrayMenu(MenuModel& tray, bool launcher_showing, bool desk_mode,
                     const std::function<std::wstring(std::wstring_view key)>& translate);

}  // namespace nimbril
