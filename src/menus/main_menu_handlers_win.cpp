// The main menu's handlers, and those it shares with the tray menu.
#include "activation/command_channel_win.h"
#include "app/language.h"
#include "app/settings.h"
#include "app/settings_values.h"
#include "launch/machine_facts_win.h"
#include "launch/start_plan.h"
#include "menus/add_item_dialogs_win.h"
#include "menus/item_settings_entry.h"
#include "menus/launcher_menus_win.h"
#include "view/background_refresh_win.h"
#include "view/display_modes_win.h"
#include "view/item_starter_win.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"
#include "view/launcher_view_win.h"
#include "view/new_items_win.h"

namespace nimbril {

std::vector<std::shared_ptr<TscItemData>> LauncherMenus::AddNewItems(const std::vector<std::wstring>& paths,
                                                                     const std::wstring& caption,
                                                                     const std::wstring& icon) {
  std::vector<NewItemRequest> requests;
  for (const std::wstring& path : paths) requests.push_back(NewItemRequest{path, caption, icon});
  std::vector<std::shared_ptr<TscItemData>> made = parts_.new_items.AddItems(requests);
  // The icons of a larger choice follow a few at a time, on the channel's turns.
  if (parts_.new_items.ContinueIcons()) SetTimer(parts_.owner, kChannelIconTimerId, kNewItemIconTurnMs, nullptr);
  return made;
}

void LauncherMenus::File1Click(const MenuRow& row) {
  switch (static_cast<AddKind>(row.tag)) {
    case AddKind::kFile: {
      const std::vector<std::wstring> files = ChooseFiles(parts_.owner, Translate(L"Select File Path of ShortCut..."));
      if (!files.empty()) (void)AddNewItems(files, {}, {});
      break;
    }
    case AddKind::kFolder: {
      const std::optional<std::wstring> folder = ChooseFolder(parts_.owner, Translate(L"Select Folder..."), last_folder_);
      if (!folder) break;
      last_folder_ = FolderItemPath(*folder);
      (void)AddNewItems({last_folder_}, {}, {});
      break;
    }
    case AddKind::kSystemItem:
      if (!row.hint.empty()) (void)AddNewItems({row.hint}, row.caption, {});
      break;
    case AddKind::kWebAddress: {
      ItemSettingsEntry& settings = *parts_.entries.item_settings;
      if (!settings.Available()) break;
      const std::vector<std::shared_ptr<TscItemData>> made = AddNewItems({kWebUrlStart}, row.caption, {});
      // The user completes the address in the item's settings at once.
      if (!made.empty()) settings.OpenItemSettings(*made.front());
      break;
    }
    case AddKind::kHomePage: {
      const std::wstring home(CurrentMachineFacts().simplified_chinese ? kHomePageChinese : kHomePageOther);
      (void)AddNewItems({home}, row.caption, kHomePageIcon);
      break;
    }
  }
}

void LauncherMenus::AddPage1Click() {
  if (parts_.view.Grid().AddPage()) parts_.view.Host().GetScene().InvalidateAll();
}

void LauncherMenus::LargeIcon1Click(int tag) { parts_.view.ApplyIconSizeTag(tag); }

void LauncherMenus::AutoArrangeIconsByUsage1Click() {
  SetAutoArrangeIconsByUsage(!CurrentSettings().AutoArrangeIconsByUsage, parts_.arranger,
                             parts_.view.Grid().CurrentPage());
}

void LauncherMenus::Hide1Click() { parts_.launcher.ToggleLauncher(); }

void LauncherMenus::SetAsDefaultPage1Click() { parts_.view.SetAsDefaultPage(); }

void LauncherMenus::DeskMode1Click() {
  const bool on = !CurrentSettings().IsDeskMode;
  parts_.modes.SetDeskMode(on);
  if (on && !parts_.program.LauncherShowing()) parts_.launcher.ToggleLauncher();
}

void LauncherMenus::windowMode1Click() { parts_.modes.SetWindowMode(!parts_.state.window_mode); }

void LauncherMenus::SilenceMode1Click() {
  LauncherSettings& s = MutableSettings();
  (void)SaveSetting(setting::FullAppSilenceMode, !s.FullAppSilenceMode);  // a failed write goes out at exit
}

}  // namespace nimbril
