#include "view/launcher_form_win.h"

#include "activation/command_channel_win.h"
#include "activation/shutdown_win.h"
#include "app/app_title.h"
#include "app/paths.h"
#include "app/message_box_win.h"
#include "app/settings.h"
#include "app/settings_values.h"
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
TfrmVeltrane* g_form = nullptr;
constexpr COLORREF kBackdrop = RGB(24, 26, 32);
}  // namespace

TfrmVeltrane* LauncherForm() { return g_form; }

TfrmVeltrane::~TfrmVeltrane() {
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
  view_ = std::make_unique<LauncherView>(*this, no_overlays_);
  view_->SetUsageRanking(&usage_->Ranking());
  if (!view_->Attach(hwnd)) {
    view_.reset();
    return true;
  }
  BuildParts();
  return true;
}

void TfrmVeltrane::BuildParts() {
  HWND hwnd = window_.get();
  LauncherGrid& grid = view_->Grid();
  modes_ = std::make_unique<DisplayModes>(hwnd, *view_, state_, *this);
  arrange_host_ = std::make_unique<LauncherArrangeHost>(hwnd, *view_->Store());
  arranger_ = std::make_unique<PageArranger>(grid, view_->Items(), view_->Store()->document(),
                                             CurrentSettings(), usage_->Ranking(), *arrange_host_);
  item_starter_ = std::make_unique<ItemStarter>(hwnd, *usage_, view_->Icons() ? &view_->Icons()->Worker() : nullptr,
                                                *arranger_, no_overlays_, no_folder_close_, *this);
  // The pointer part handles every icon, including those loaded later.
  interaction_services_ = std::make_unique<LauncherInteractionServices>(hwnd, state_, *this);
  interaction_ = std::make_unique<IconInteraction>(
      InteractionParts{grid, view_->Items(), *view_->Store(), MutableSettings(), no_overlays_,
                       no_folders_, no_icon_menus_, no_icon_drag_, *item_starter_, *arranger_,
                       *interaction_services_, jiggle_random_});
  grid.SetItemInputBinder(interaction_.get());
  interaction_->BindAll();
  show_hide_ = std::make_unique<ShowHide>(hwnd, view_->Host(), state_, *modes_, grid, no_tray_icon_,
                                          *interaction_, *this);
  background_ = std::make_unique<BackgroundRefresher>(grid, state_);
  housekeeping_ = std::make_unique<HousekeepingTimers>(state_, *this, grid);
  if (LauncherIcons* icons = view_->Icons()) RegisterLaunchTasks(icons->Worker(), view_->Items());
  search_ = std::make_unique<SearchPanel>(view_->Host().GetScene(), grid, CurrentSettings(), view_->Items(),
                                          SearchPanelParts{*item_starter_, *interaction_,
                                                           no_search_menus_, *this});
  view_->SetSearchPanel(search_.get());

  GuardCallback([this] { background_->RefreshBackground(); });
  show_hide_->PrepareFirstFade();
  (void)drag_icon_window_.Get();  // made with the launcher, kept for all drags
  activation_ = std::make_unique<ActivationTriggers>(hwnd, state_, *this, no_options_dialog_, grid.PagesContainer());
  activation_->ApplyActivationSettings();
  app_events_ = std::make_unique<ApplicationEvents>(hwnd, *view_);
  update_ = std::make_unique<UpdateCheck>(hwnd, state_);
  update_->StartTimer();
  modes_->ApplyAtCreation();
  // Window effects, memory and the monitor watch close the creation.
  ExcludeFromPeek(hwnd);
  ApplyWorkingSetLimit(/*loaded=*/true);
  housekeeping_->Start();
}

void TfrmVeltrane::FormShow() {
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
  state_.closing = true;
  FormHide();
  ShutdownProgram(/*restart=*/false);
}

LRESULT CALLBACK TfrmVeltrane::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  return host::BoundWindow<TfrmVeltrane>::WindowProc(hwnd, msg, wp, lp);
}

LRESULT TfrmVeltrane::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY && view_) view_->Detach();
  LRESULT result = 0;
  if (HandleOwnMessage(msg, wp, lp, &result)) return result;
  if (view_ && msg != WM_COPYDATA && msg != WM_CLOSE && msg != kMsgCloseLauncher) {
    if (view_->HandleMessage(msg, wp, lp, &result)) return result;
  }
  switch (msg) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_ERASEBKGND:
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
  switch (msg) {
    case kMsgToggleLauncher:
      ToggleLauncher();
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
      if (!wp && show_hide_) show_hide_->OnFocusLost();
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
    case kCmdEditMode:
      if (interaction_) interaction_->EditMode1Click();
      break;
    case kCmdDisableIconDragMove:
      if (interaction_) interaction_->DisableIconDragMove1Click();
      break;
    case kCmdOnlineUpdate:
      update_->Update1Click();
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
  if (data && data->lpData && data->cbData > 0) {
    ReceiveCommandText(*this, std::string_view(static_cast<const char*>(data->lpData), data->cbData));
  } else {
    ReceiveCommandText(*this, std::string_view());
  }
  return TRUE;
}

void TfrmVeltrane::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  UniqueBrush brush(CreateSolidBrush(kBackdrop));
  FillRect(dc, &ps.rcPaint, brush.get());
  EndPaint(hwnd(), &ps);
}

}  // namespace nimbril
