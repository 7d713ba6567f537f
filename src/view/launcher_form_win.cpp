#include "view/launcher_form_win.h"

#include "activation/shutdown_win.h"
#include "app/app_title.h"
#include "app/paths.h"
#include "app/message_box_win.h"
#include "app/settings.h"
#include "app/settings_values.h"
#include "app/command_text.h"
#include "app/language.h"
#include "app/version_win.h"
#include "menus/menu_model.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/image_node.h"
#include "app/single_instance_win.h"
#include "base/callback_guard.h"
#include "base/handles_win.h"
#include "base/window_class_win.h"
#include "launch/launch_tasks_win.h"
#include "shell/autostart_win.h"
#include "shell/dwm_win.h"
#include "toolkit/scene/node.h"
#include "view/unread_files_win.h"

namespace nimbril {
namespace {
// Set in Create once the window exists and cleared by the destructor, so LauncherForm returns null
// before and after.
TfrmVeltrane* g_form = nullptr;
// Seen only when the view leaves WM_PAINT to OnPaint.
constexpr COLORREF kBackdrop = RGB(24, 26, 32);
}  // namespace

TfrmVeltrane* LauncherForm() { return g_form; }

TfrmVeltrane::~TfrmVeltrane() {
  // The handler captures this, so it must be gone before the form is.
  if (language_handler_) RemoveLanguageChangedHandler(language_handler_);
  // Destroyed here, while the members are still alive, because WM_DESTROY comes back through
  // HandleMessage, which calls Detach on the view.
  window_.Destroy();
  if (g_form == this) g_form = nullptr;
}

bool TfrmVeltrane::Create(HINSTANCE instance) {
  if (!RegisterWindowClass({kLauncherClassName, &TfrmVeltrane::WindowProc, CS_DBLCLKS,
                            /*arrow_cursor=*/true, instance})) {
    return false;
  }

  // A pop-up tool window: full screen when shown, never a task-bar button.
  if (!window_.Create(WS_EX_TOOLWINDOW, kLauncherClassName, kAppTitle, WS_POPUP, 0, 0, 0, 0, nullptr, instance)) {
    return false;
  }
  HWND hwnd = window_.get();
  g_form = this;
  SetMessageBoxOwner(hwnd);
  // Orders from other programs wait in the channel's queue until the items are there.
  channel_ = std::make_unique<CommandChannel>(hwnd, *this);

  // Creation order: flags, title, then every setting into the process-wide values,
  // applying the autostart entry at once.
  state_ = LauncherState{};
  SetWindowTextW(hwnd, kAppTitle);
  LoadLauncherSettings();
  GuardCallback([] { ApplyAutostartSetting(CurrentSettings().AutoStart, CurrentSettings().IsDeskMode); });

  // The usage counts first: the layout orders the items by them.
  usage_ = std::make_unique<UsageLog>(usage_files_, Paths().DataFolder + kUsageFileName);
  (void)usage_->Load();  // one that cannot be read now is read again at the next click
  // The scene, its geometry and the items, in that order.
  view_ = std::make_unique<LauncherView>(*this, overlays_);
  view_->SetUsageRanking(&usage_->Ranking());
  if (!view_->Attach(hwnd)) {
    view_.reset();
    BuildTray();
    TranslateMenus();
    return true;
  }
  BuildParts();
  TranslateMenus();
  language_handler_ = AddLanguageChangedHandler([this] { TranslateMenus(); });
  ready_for_commands_ = true;
  channel_->Resume();
  return true;
}

void TfrmVeltrane::BuildParts() {
  HWND hwnd = window_.get();
  LauncherGrid& grid = view_->Grid();
  modes_ = std::make_unique<DisplayModes>(hwnd, *view_, state_, *this);
  BuildTray();
  restore_follow_up_ = std::make_unique<LauncherRestart>(*view_);
  backups_ = std::make_unique<Backups>(*view_->Store(), *restore_follow_up_, ProgramBackupPlaces());
  exit_backup_ = backups_.get();
  backup_dialog_ = std::make_unique<dialogs::BackupDialogOpener>(*backups_);
  backup_entry_ = backup_dialog_.get();
  item_settings_view_ = std::make_unique<dialogs::LauncherItemSettingsView>(*view_);
  item_settings_ = std::make_unique<dialogs::ItemSettingsOpener>(view_->Items(), *view_->Store(), *item_settings_view_,
                                                                 dialogs::AppShortcutDialogFolders());
  item_settings_entry_ = item_settings_.get();
  new_items_ = std::make_unique<NewItemsAdder>(*view_);
  arrange_host_ = std::make_unique<LauncherArrangeHost>(hwnd, *view_->Store());
  arranger_ = std::make_unique<PageArranger>(grid, view_->Items(), view_->Store()->document(),
                                             CurrentSettings(), usage_->Ranking(), *arrange_host_);
  folder_services_ = std::make_unique<LauncherFolderServices>(hwnd, view_->Icons());
  folders_ = std::make_unique<FolderPanel>(FolderPanelParts{grid, view_->Items(), *view_->Store(), CurrentSettings(),
                                                            *arranger_, *folder_services_, edit_mode_,
                                                            drag_session_});
  overlays_.SetFolderSource(folders_.get());
  item_starter_ = std::make_unique<ItemStarter>(hwnd, *usage_, view_->Icons() ? &view_->Icons()->Worker() : nullptr,
                                                *arranger_, overlays_, *folders_, *this);
  // The pointer part handles every icon, including those loaded later.
  interaction_services_ = std::make_unique<LauncherInteractionServices>(hwnd, state_, *this);
  // Icon dragging, with the drag window and the pointer; files dropped from the shell.
  drag_host_ = std::make_unique<WinDragIconHost>(hwnd, drag_icon_window_, grid.RootMain());
  drag_window_ = drag_host_.get();
  dragger_ = std::make_unique<IconDragger>(IconDragParts{grid, view_->Items(), CurrentSettings(), *arranger_,
                                                         *folders_, *drag_host_, *interaction_services_});
  drag_session_.Connect(dragger_.get());
  overlays_.SetDragSource(dragger_.get());
  shell_drops_ = std::make_unique<ShellDrops>(grid, view_->Items(), *new_items_);
  shell_drops_->Bind();
  interaction_ = std::make_unique<IconInteraction>(
      InteractionParts{grid, view_->Items(), *view_->Store(), MutableSettings(), overlays_,
                       *folders_, icon_menus_, *dragger_, *item_starter_, *arranger_,
                       *interaction_services_, jiggle_random_});
  edit_mode_.Connect(interaction_.get());
  dragger_->SetEditMode(interaction_.get());
  grid.SetItemInputBinder(interaction_.get());
  interaction_->BindAll();
  show_hide_ = std::make_unique<ShowHide>(hwnd, view_->Host(), state_, *modes_, grid, tray_->Icon(),
                                          *interaction_, *this);
  background_ = std::make_unique<BackgroundRefresher>(grid, state_);
  housekeeping_ = std::make_unique<HousekeepingTimers>(state_, *this, grid);
  if (LauncherIcons* icons = view_->Icons()) RegisterLaunchTasks(icons->Worker(), view_->Items());
  search_ = std::make_unique<SearchPanel>(view_->Host().GetScene(), grid, CurrentSettings(), view_->Items(),
                                          SearchPanelParts{*item_starter_, *interaction_,
                                                           search_menus_, *this});
  view_->SetSearchPanel(search_.get());
  menus_ = std::make_unique<LauncherMenus>(LauncherMenusParts{
      hwnd, *view_, state_, *interaction_, *modes_, *background_, *arranger_, *search_, *new_items_, *this, *this,
      MenuDialogEntries{options_entry_, backup_entry_, item_settings_entry_, update_entry_}});
  icon_menus_.Connect(menus_.get());
  search_menus_.Connect(menus_.get());

  GuardCallback([this] { background_->RefreshBackground(); });
  show_hide_->PrepareFirstFade();
  (void)drag_icon_window_.Get();  // made with the launcher, kept for all drags
  options_link_ = std::make_unique<LauncherOptionsLink>(
      OptionsLinkParts{hwnd, *this, *view_, *modes_, tray_->Icon(), search_.get()});
  options_dialog_ = std::make_unique<dialogs::OptionsDialogOpener>(*options_link_);
  options_entry_ = options_dialog_.get();
  view_->SetOptionsCloser(options_dialog_.get());
  activation_ = std::make_unique<ActivationTriggers>(hwnd, state_, *this, *options_dialog_, grid.PagesContainer());
  options_link_->SetActivation(activation_.get());
  activation_->ApplyActivationSettings();
  app_events_ = std::make_unique<ApplicationEvents>(hwnd, *view_);
  update_ = std::make_unique<UpdateCheck>(hwnd, state_);
  update_entry_ = update_.get();
  update_->StartTimer();
  modes_->ApplyAtCreation();
  // Window effects, memory and the monitor watch close the creation.
  ExcludeFromPeek(hwnd);
  ApplyWorkingSetLimit(/*loaded=*/true);
  housekeeping_->Start();
}

// Called with and without a view, so it may rely only on the window and the loaded settings.
void TfrmVeltrane::BuildTray() {
  tray_ = std::make_unique<TrayPart>(hwnd(), notify_api_, *this);
  const std::wstring tooltip = std::wstring(kAppTitle) + L" " + ProgramVersionText();
  tray_->Icon().Create(Paths().ResFolder + L"Images\\tray.ico", tooltip, CurrentSettings().HideTrayIcon);
}

void TfrmVeltrane::TranslateMenus() {
  std::vector<MenuModel*> menus;
  if (tray_) menus.push_back(&tray_->Menu());
  if (menus_) {
    menus.push_back(&menus_->pm());
    menus.push_back(&menus_->pmIcon());
  }
  const MenuTranslator translator{
      [](std::wstring_view key) { return Translate(key); },
      [](std::wstring_view entry, std::wstring_view fallback) { return Translate(fallback, kLanguageSection, entry); }};
  // The shell-entry captions and the new-folder name are taken up by their parts.
  (void)nimbril::TranslateMenus(menus, translator);
}

bool TfrmVeltrane::DeskModeOn() const { return CurrentSettings().IsDeskMode; }

bool TfrmVeltrane::HandlerAvailable(MenuHandler handler) const {
  if (menus_) return menus_->HandlerAvailable(handler, 0);
  // Without the scene only the ways to show, reload and leave remain.
  return handler == MenuHandler::kShowVeltrane1Click || handler == MenuHandler::kReLoad1Click ||
         handler == MenuHandler::kClose1Click;
}

void TfrmVeltrane::RunMenuHandler(MenuHandler handler, int tag) {
  if (menus_) {
    menus_->RunMenuHandler(handler, tag);
    return;
  }
  if (handler == MenuHandler::kShowVeltrane1Click) ToggleLauncher();
  if (handler == MenuHandler::kReLoad1Click) ReLoad1Click();
  if (handler == MenuHandler::kClose1Click) Close();
}

void TfrmVeltrane::ReLoad1Click() {
  ShutdownProgram(/*restart=*/true);
  // Still here: the new process could not start, so this launcher carries on.
  state_.closing = false;
}

void TfrmVeltrane::ShowFromChannel(bool with_tray_icon) {
  if (with_tray_icon && tray_) tray_->Icon().ForceShow();
  // A launcher already on screen is left alone, so its appear effect does not start again.
  if (!showing()) FormShow();
}

void TfrmVeltrane::ExitFromChannel() { Close(); }

void TfrmVeltrane::ReceiveOwnArgument(const std::wstring& argument) {
  // Lets through only a path to add; it then goes through the channel like an order from another
  // program and waits there until Resume.
  if (!channel_ || ClassifyCommand(argument).kind != CommandKind::kAddPath) return;
  channel_->Receive(EncodeCommandText(argument));
}

void TfrmVeltrane::UseBlurredBackground(const std::wstring& picture) {
  // The picture is ignored when blur is off by the time it arrives.
  if (!view_ || !CurrentSettings().BackgroundBlur) return;
  std::optional<raster::Bitmap> bitmap = DecodeImageFile(picture);
  // A file that cannot be decoded leaves the present background in place.
  if (!bitmap) return;
  view_->Grid().bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(*bitmap)));
  view_->Host().GetScene().InvalidateAll();
}

void TfrmVeltrane::AddPathsFromChannel(const std::vector<std::wstring>& paths) {
  if (new_items_) (void)new_items_->AddPaths(paths);
}

void TfrmVeltrane::FormShow() {
  // Once Close has set the closing flag, a late order can no longer bring the window back.
  if (!hwnd() || state_.closing) return;
  if (show_hide_) {
    show_hide_->ShowLauncher();
    return;
  }
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

void TfrmVeltrane::FormHide() {
  if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
}

void TfrmVeltrane::ToggleLauncher() {
  if (show_hide_) {
    show_hide_->ToggleLauncher();
  } else if (showing()) {
    FormHide();
  } else {
    FormShow();
  }
}

void TfrmVeltrane::BeforeShow() {
  if (view_) RetryUnreadFiles(*view_);
  // Otherwise the timer of an earlier start would hide the new window: with a delay of 350 ms, a
  // launcher shown again after 200 ms would vanish 150 ms later.
  if (item_starter_) item_starter_->CancelPendingHide();
}

void TfrmVeltrane::HideLauncher() {
  if (show_hide_) {
    show_hide_->HideAnimated();
  } else {
    FormHide();
  }
}

void TfrmVeltrane::Relayout() {
  if (modes_) modes_->Relayout();
}

void TfrmVeltrane::RefreshBackground() {
  if (background_) background_->RefreshBackground();
}

void TfrmVeltrane::Close() {
  // Close1Click: the icon goes first, then the window; window mode no longer holds
  // the close back.
  if (tray_) tray_->Icon().Hide();
  // Set before the window is hidden, so FormShow refuses from here on.
  state_.closing = true;
  // The plain hide, without the disappear effect, as the process is about to end.
  FormHide();
  state_.window_mode = false;
  ShutdownProgram(/*restart=*/false);
  ExitProcess(0);  // not reached: only a restart comes back
}

LRESULT CALLBACK TfrmVeltrane::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  return host::BoundWindow<TfrmVeltrane>::WindowProc(hwnd, msg, wp, lp);
}

LRESULT TfrmVeltrane::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Done before any part sees the message, so the view lets go of the window while its handle is
  // still valid.
  if (msg == WM_DESTROY && view_) view_->Detach();
  LRESULT result = 0;
  if (HandleOwnMessage(msg, wp, lp, &result)) return result;
  // These three belong to the form: the view is not asked, so it cannot swallow a close or leave
  // the sender of a WM_COPYDATA without an answer.
  if (view_ && msg != WM_COPYDATA && msg != WM_CLOSE && msg != kMsgCloseLauncher) {
    if (view_->HandleMessage(msg, wp, lp, &result)) return result;
  }
  switch (msg) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is done, which avoids a flash of it before each
      // paint.
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case kMsgCloseLauncher:
      Close();
    default:
      return DefWindowProcW(hwnd(), msg, wp, lp);
  }
}

// The launcher's own messages, before the scene sees anything.
bool TfrmVeltrane::HandleOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (activation_ && activation_->HandleMessage(msg, wp, lp)) {
    *result = 0;
    return true;
  }
  if (tray_ && tray_->Icon().HandleMessage(msg, wp, lp, result)) return true;
  if (channel_ && channel_->HandleMessage(msg, wp, lp, result)) return true;
  if (menus_ && menus_->HandleMessage(msg, wp, lp)) {
    *result = 0;
    return true;
  }
  switch (msg) {
    case kMsgToggleLauncher:
      ToggleLauncher();
      *result = 0;
      return true;
    case kMsgOpenOptions:
      options_entry_->Options2Click(0);
      *result = 0;
      return true;
    case WM_DISPLAYCHANGE:
      if (housekeeping_) housekeeping_->OnDisplayChange();
      return false;
    case WM_WINDOWPOSCHANGING:
      if (modes_ && lp) modes_->FilterPositionChange(*reinterpret_cast<WINDOWPOS*>(lp));
      return false;
    case WM_WINDOWPOSCHANGED:
      if (modes_ && modes_->LiftedInDeskMode(reinterpret_cast<const WINDOWPOS*>(lp))) {
        PostMessageW(hwnd(), kMsgSinkToDesk, 0, 0);
      }
      return false;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && modes_ && modes_->LiftedInDeskMode(nullptr)) {
        PostMessageW(hwnd(), kMsgSinkToDesk, 0, 0);
      }
      return false;
    case WM_ACTIVATEAPP:
      // Another program took the focus: the launcher gets out of its way.
      if (!wp && show_hide_) {
        const bool was_showing = showing();
        show_hide_->OnFocusLost();
        if (was_showing && !showing() && tray_) tray_->NoteFocusLossHide(GetTickCount());
      }
      return false;
    case kMsgSinkToDesk:
      if (modes_) modes_->KeepUnderOthers();
      *result = 0;
      return true;
    case WM_ENDSESSION:
      // Logoff or shutdown: the system ends the process right after this, so it
      // leaves by the common way out, which saves what is unsaved.
      if (wp) Close();
      *result = 0;
      return true;
    case WM_COMMAND:
      if (HIWORD(wp) != 0 || !modes_) return false;
      OnCommand(LOWORD(wp));
      *result = 0;
      return true;
    default:
      return false;
  }
}

void TfrmVeltrane::OnCommand(WORD id) {
  const LauncherSettings& s = CurrentSettings();
  switch (id) {
    case kCmdDeskMode: {
      const bool on = !s.IsDeskMode;
      modes_->SetDeskMode(on);
      if (on && !showing()) FormShow();
      break;
    }
    case kCmdWindowMode:
      modes_->SetWindowMode(!state_.window_mode);
      break;
    case kCmdFullScreen:
      modes_->SetFullScreenMode(!s.FullScreenMode);
      break;
    case kCmdRealTimeMode:
      modes_->SetRealTimeMode(!state_.real_time);
      break;
    case kCmdRefreshBackground:
      background_->RefreshBackground();
      break;
    case kCmdBackgroundBlur:
      background_->ToggleBlur();
      break;
    case kCmdAutoArrangeIconsByUsage:  // AutoArrangeIconsByUsage1Click
      if (arranger_) SetAutoArrangeIconsByUsage(!s.AutoArrangeIconsByUsage, *arranger_, view_->Grid().CurrentPage());
      break;
    case kCmdEditMode:
      if (interaction_) interaction_->EditMode1Click();
      break;
    case kCmdDisableIconDragMove:
      if (interaction_) interaction_->DisableIconDragMove1Click();
      break;
    case kCmdOnlineUpdate:
      update_->Update1Click();
      break;
    case kCmdBackupRestore:
      backup_entry_->BackupRestore1Click();
      break;
    default:
      break;
  }
}

void TfrmVeltrane::OnClose() {
  // The small window's close box returns to the full launcher; the program goes on.
  if (state_.window_mode && modes_) {
    modes_->SetWindowMode(false);
    return;
  }
  Close();
}

LRESULT TfrmVeltrane::OnCopyData(const COPYDATASTRUCT* data) {
  // The sender waits for us: answer at once whatever the message holds.
  if (!channel_) return TRUE;
  if (data && data->lpData && data->cbData > 0) {
    // Windows keeps this memory valid only until the message is answered, so text that is to wait
    // in the queue has to be copied.
    channel_->Receive(std::string_view(static_cast<const char*>(data->lpData), data->cbData));
  } else {
    channel_->Receive(std::string_view());
  }
  return TRUE;
}

void TfrmVeltrane::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint also marks the area as painted; without it Windows would send WM_PAINT again and
  // again.
  HDC dc = BeginPaint(hwnd(), &ps);
  UniqueBrush brush(CreateSolidBrush(kBackdrop));
  FillRect(dc, &ps.rcPaint, brush.get());
  EndPaint(hwnd(), &ps);
}

}  // namespace nimbril
