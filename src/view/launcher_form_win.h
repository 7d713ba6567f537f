#pragma once
// The launcher form: the one top-level window of class TfrmVeltrane that the whole
// program hangs off. It composes, it does not decide: it creates the parts in the
// creation order, hands each the narrow interfaces it needs, routes the window's
// messages to them, and offers them LauncherControl.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/drag_icon_form_win.h"
#include "activation/activation_triggers_win.h"
#include "activation/application_events_win.h"
#include "activation/options_dialog_query.h"
#include "activation/command_channel_win.h"
#include "activation/drag_window_release.h"
#include "activation/exit_backup.h"
#include "activation/tray_part_win.h"
#include "backup/backups_win.h"
#include "backup/launcher_restart_win.h"
#include "dialogs/backup_restore_entry_win.h"
#include "dialogs/item_settings_opener_win.h"
#include "dialogs/item_settings_view_win.h"
#include "dialogs/options_dialog_opener_win.h"
#include "menus/backup_dialog_entry.h"
#include "menus/item_settings_entry.h"
#include "menus/launcher_menus_win.h"
#include "menus/options_dialog_entry.h"
#include "menus/update_check_entry.h"
#include "toolkit/host/bound_window_win.h"
#include "update/update_check_win.h"
#include "view/new_items_win.h"
#include "view/options_link_win.h"
#include "view/background_refresh_win.h"
#include "view/display_modes_win.h"
#include "usage/usage_files_win.h"
#include "usage/usage_log.h"
#include "view/edit_mode_access.h"
#include "view/folder_close.h"
#include "view/folder_drag.h"
#include "view/folder_panel.h"
#include "view/folder_services_win.h"
#include "view/hide_resets.h"
#include "view/item_starter_win.h"
#include "view/folder_hooks.h"
#include "view/drag_icon_host_win.h"
#include "view/folder_drag.h"
#include "view/icon_drag.h"
#include "view/icon_dragger.h"
#include "view/icon_interaction.h"
#include "view/icon_menus.h"
#include "view/interaction_services_win.h"
#include "view/housekeeping_timers_win.h"
#include "view/launcher_commands.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"
#include "view/launcher_view_win.h"
#include "view/search_click_effect.h"
#include "view/search_menus.h"
#include "view/search_panel.h"
#include "view/shell_drops.h"
#include "view/overlay_state.h"
#include "view/random_source.h"
#include "view/show_hide_win.h"
#include "view/tray_icon_visibility.h"

namespace nimbril {

// Private messages of the launcher window.
inline constexpr UINT kMsgCloseLauncher = WM_APP + 1;  // runs Close() from the queue

class TfrmVeltrane final : public LauncherControl, public TrayCommands, public ChannelActions, public MenuProgram {
 public:
  TfrmVeltrane() = default;
  // Destroys the window first, while every part is still there to let go of it.
  ~TfrmVeltrane() override;
  TfrmVeltrane(const TfrmVeltrane&) = delete;
  TfrmVeltrane& operator=(const TfrmVeltrane&) = delete;

  // Registers the class and runs the creation steps; false when the window could
  // not be made.
  [[nodiscard]] bool Create(HINSTANCE instance);
  HWND hwnd() const { return window_.get(); }

  bool showing() const { return hwnd() && IsWindowVisible(hwnd()); }
  // Shows the launcher with its appear effect (no full-screen check).
  void FormShow();
  // Hides the window at once, without an effect.
  void FormHide();
  // What every trigger calls: show if hidden, hide if shown.
  void ToggleLauncher() override;

  // The common way out: Close1Click's path when the user or a command ends the program.
  [[noreturn]] void Close();

  // LauncherControl.
  void ShowLauncher() override { FormShow(); }
  void BeforeShow() override;
  void HideLauncher() override;
  void Relayout() override;
  void RefreshBackground() override;
  [[noreturn]] void Exit() override { Close(); }

  // TrayCommands.
  bool LauncherShowing() const override { return showing(); }
  bool DeskModeOn() const override;
  void ToggleFromTray() override { ToggleLauncher(); }
  bool HandlerAvailable(MenuHandler handler) const override;
  void RunMenuHandler(MenuHandler handler, int tag) override;

  // ChannelActions.
  bool ReadyForCommands() const override { return ready_for_commands_; }
  void ShowFromChannel(bool with_tray_icon) override;
  void ExitFromChannel() override;
  void OpenOptionsFromChannel() override { options_entry_->Options2Click(0); }
  void UseBlurredBackground(const std::wstring& picture) override;
  void AddPathsFromChannel(const std::vector<std::wstring>& paths) override;
  bool ContinueNewItemIcons() override { return new_items_ && new_items_->ContinueIcons(); }

  // The tray part (null before Create); the steps of the way out that later parts fill.
  TrayPart* Tray() { return tray_.get(); }
  ExitBackup& ExitBackupStep() { return *exit_backup_; }
  DragWindowRelease& DragWindow() { return *drag_window_; }
  // The first start's own argument, once the items are loaded: a path to add goes
  // through the channel's rules like a second start's.
  void ReceiveOwnArgument(const std::wstring& argument);
  // "&ReLoad": the way out with a restart; stays when the new process cannot start.
  void ReLoad1Click() override;

  bool closing() const { return state_.closing; }
  const LauncherState& State() const { return state_; }
  // The parts of the form (null before Create, or when the scene could not be made).
  LauncherView* View() { return view_.get(); }
  ShowHide* Effects() { return show_hide_.get(); }
  DisplayModes* Modes() { return modes_.get(); }
  BackgroundRefresher* Background() { return background_.get(); }
  // What a click on an item starts (null before Create).
  ItemStart* ItemStarts() { return item_starter_.get(); }
  // Usage counts still on their way to au.ini reach it.
  void FinishUsageWrites() {
    if (usage_) usage_->FinishWrites();
  }
  // The window an icon rides in while it is dragged (made again when missing).
  dialogs::DragIconWindow& DragIcon() { return drag_icon_window_; }
  ActivationTriggers* Activation() { return activation_.get(); }
  IconInteraction* Interaction() { return interaction_.get(); }
  // The folder panel (null before Create); icon dragging drops into it.
  FolderPanel* Folders() { return folders_.get(); }

 private:
  friend class host::BoundWindow<TfrmVeltrane>;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  [[nodiscard]] bool HandleOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void OnCommand(WORD id);
  void OnClose();
  void OnPaint();
  void BuildParts();
  void BuildTray();
  void TranslateMenus();

  // Relays between parts that each take the other, and stand-ins for the parts that
  // have not joined the launcher yet.
  LauncherOverlays overlays_;
  DragSessionRelay drag_session_;
  EditModeRelay edit_mode_;
  SearchMenusRelay search_menus_;
  NoOptionsDialogEntry no_options_dialog_entry_;
  NoBackupDialogEntry no_backup_dialog_;
  NoUpdateCheckEntry no_update_check_;
  NoExitBackup no_exit_backup_;
  NoDragWindowRelease no_drag_window_;
  OptionsDialogEntry* options_entry_ = &no_options_dialog_entry_;
  BackupDialogEntry* backup_entry_ = &no_backup_dialog_;
  UpdateCheckEntry* update_entry_ = &no_update_check_;
  ExitBackup* exit_backup_ = &no_exit_backup_;
  DragWindowRelease* drag_window_ = &no_drag_window_;
  ShellNotifyIcon notify_api_;
  int language_handler_ = 0;
  bool ready_for_commands_ = false;
  IconMenusRelay icon_menus_;
  NoItemSettingsEntry no_item_settings_;
  ItemSettingsEntry* item_settings_entry_ = &no_item_settings_;
  SystemRandomSource jiggle_random_;
  // Declared before the window so that they are destroyed after it.
  LauncherState state_;
  WinUsageFiles usage_files_;
  std::unique_ptr<UsageLog> usage_;
  std::unique_ptr<LauncherView> view_;
  std::unique_ptr<DisplayModes> modes_;
  std::unique_ptr<ShowHide> show_hide_;
  std::unique_ptr<BackgroundRefresher> background_;
  std::unique_ptr<HousekeepingTimers> housekeeping_;
  std::unique_ptr<LauncherArrangeHost> arrange_host_;
  std::unique_ptr<PageArranger> arranger_;
  std::unique_ptr<LauncherFolderServices> folder_services_;
  std::unique_ptr<FolderPanel> folders_;
  std::unique_ptr<ItemStarter> item_starter_;
  dialogs::DragIconWindow drag_icon_window_;
  std::unique_ptr<LauncherOptionsLink> options_link_;
  std::unique_ptr<dialogs::OptionsDialogOpener> options_dialog_;
  std::unique_ptr<ActivationTriggers> activation_;
  std::unique_ptr<ApplicationEvents> app_events_;
  std::unique_ptr<SearchPanel> search_;
  std::unique_ptr<UpdateCheck> update_;
  std::unique_ptr<TrayPart> tray_;
  std::unique_ptr<LauncherRestart> restore_follow_up_;
  std::unique_ptr<Backups> backups_;
  std::unique_ptr<dialogs::BackupDialogOpener> backup_dialog_;
  std::unique_ptr<dialogs::LauncherItemSettingsView> item_settings_view_;
  std::unique_ptr<dialogs::ItemSettingsOpener> item_settings_;
  std::unique_ptr<NewItemsAdder> new_items_;
  std::unique_ptr<CommandChannel> channel_;
  std::unique_ptr<LauncherInteractionServices> interaction_services_;
  std::unique_ptr<WinDragIconHost> drag_host_;
  std::unique_ptr<IconDragger> dragger_;
  std::unique_ptr<ShellDrops> shell_drops_;
  std::unique_ptr<IconInteraction> interaction_;
  std::unique_ptr<LauncherMenus> menus_;
  host::BoundWindow<TfrmVeltrane> window_{*this};
};

// The launcher form of this process (null before it is created).
TfrmVeltrane* LauncherForm();

}  // namespace nimbril
