#pragma once
// The launcher's context menus pm and pmIcon, and the handlers of every row they
// share with pmTray. A right click asks for a menu; it opens once the pointer
// event is over (its rows may remove the very icon that was clicked), at the
// point where the click happened.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/launcher_menu_model.h"
#include "view/icon_menus.h"
#include "view/search_menus.h"

namespace nimbril {

class BackgroundRefresher;
class BackupDialogEntry;
class DisplayModes;
class IconInteraction;
class ItemSettingsEntry;
class LauncherControl;
class LauncherView;
class NewItemsAdder;
class OptionsDialogEntry;
class PageArranger;
class SearchPanel;
class TscItemData;
class UpdateCheckEntry;
struct LauncherState;

// Posted to the launcher window: open the menu asked for (wParam: MenuKind).
inline constexpr UINT kMsgOpenContextMenu = WM_APP + 22;

// What the menus need of the launcher form beyond LauncherControl.
class MenuProgram {
 public:
  virtual ~MenuProgram() = default;
  virtual bool LauncherShowing() const = 0;
  // "&ReLoad": the way out with a restart; comes back when the new process could not start.
  virtual void ReLoad1Click() = 0;

 protected:
  MenuProgram() = default;
  MenuProgram(const MenuProgram&) = default;
  MenuProgram& operator=(const MenuProgram&) = default;
};

// The dialogs the rows open. The form may swap an entry in after the menus are
// made, so the menus read the form's current pointer each time.
struct MenuDialogEntries {
  OptionsDialogEntry* const& options;
  BackupDialogEntry* const& backup;
  ItemSettingsEntry* const& item_settings;
  UpdateCheckEntry* const& update;
};

struct LauncherMenusParts {
  HWND owner;
  LauncherView& view;
  LauncherState& state;
  IconInteraction& interaction;
  DisplayModes& modes;
  BackgroundRefresher& background;
  PageArranger& arranger;
  SearchPanel& search;
  NewItemsAdder& new_items;
  LauncherControl& launcher;
  MenuProgram& program;
  MenuDialogEntries entries;
};

class LauncherMenus final : public IconMenus, public SearchMenus {
 public:
  explicit LauncherMenus(const LauncherMenusParts& parts);
  LauncherMenus(const LauncherMenus&) = delete;
  LauncherMenus& operator=(const LauncherMenus&) = delete;

  MenuModel& pm() { return pm_; }
  MenuModel& pmIcon() { return pm_icon_; }

  // IconMenus: called from the pointer events; the menu opens from the queue.
  void OpenIconMenu() override;
  void OpenMainMenu() override;
  // SearchMenus: a right click on a result opens the icon menu for its item, on the
  // panel the main menu; both at the pointer, from the queue.
  void OpenIconMenu(TscItemData& item, scene::PointF at) override;
  void OpenMainMenu(scene::PointF at) override;
  // kMsgOpenContextMenu; true when the message was the menus'.
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // The shared handlers, for pmTray too. `row` is the chosen row (null from the tray).
  bool HandlerAvailable(MenuHandler handler, int tag) const;
  void RunMenuHandler(MenuHandler handler, int tag, const MenuRow* row = nullptr);

  // Main-menu handlers.
  void File1Click(const MenuRow& row);
  void AddPage1Click();
  void LargeIcon1Click(int tag);
  void AutoArrangeIconsByUsage1Click();
  void Hide1Click();
  void SetAsDefaultPage1Click();
  void DeskMode1Click();
  void windowMode1Click();
  void SilenceMode1Click();
  // Icon-menu handlers, on the ContextIcon's item.
  void Open1Click(int tag);
  void ClearRecycleBin1Click();
  void SystemMenu1Click();
  void Properties1Click();
  void Delete1Click();

 private:
  enum class MenuKind : WPARAM { kMain = 1, kIcon = 2 };
  void RequestMenu(MenuKind kind);
  void pmPopup();
  void pmCloseUp();
  void pmIconPopup(const TscItemData& item);
  void RunMainMenu(POINT at);
  void RunIconMenu(POINT at);
  bool RowAvailable(const MenuRow& row) const;
  // New items in the first free slots from the current page on; the items made.
  std::vector<std::shared_ptr<TscItemData>> AddNewItems(const std::vector<std::wstring>& paths,
                                                        const std::wstring& caption, const std::wstring& icon);

  LauncherMenusParts parts_;
  MenuModel pm_;
  MenuModel pm_icon_;
  POINT menu_point_{};
  bool menu_open_ = false;  // one menu at a time; a right click while one is open waits for none
  std::wstring last_folder_;  // this run's last folder chosen by "Folder"
};

}  // namespace nimbril

namespace nimbril {

// The pointer part is made before the menus it opens: it is handed this relay,
// which the menus join once they exist (until then a right click opens nothing).
class IconMenusRelay final : public IconMenus {
 public:
  void Connect(IconMenus* menus) { menus_ = menus; }
  void OpenIconMenu() override {
    if (menus_) menus_->OpenIconMenu();
  }
  void OpenMainMenu() override {
    if (menus_) menus_->OpenMainMenu();
  }

 private:
  IconMenus* menus_ = nullptr;
};

}  // namespace nimbril
