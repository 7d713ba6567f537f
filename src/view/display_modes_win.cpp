/*
 * Moves the launcher window between its modes by changing its owner, style, z-order and scene
 * scale. The setters compare the request with the current state, record it, and then run the
 * shared placement helpers, which read the mode from state_ and the settings. Window mode outranks
 * desk mode in PlaceInZOrder, and SetDeskMode and SetFullScreenMode leave it before they do
 * anything else. placing_ marks the class's own z-order changes, so that the desk-mode checks tell
 * them from changes made by others.
 */
#include "view/display_modes_win.h"

#include <charconv>

#include "app/app_title.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "shell/autostart_win.h"
#include "shell/dwm_win.h"
#include "toolkit/scene/text_node.h"
#include "toolkit/wait.h"
#include "view/launcher_grid.h"
#include "view/launcher_monitor_win.h"
#include "view/launcher_view_win.h"
#include "view/show_hide_rules.h"

namespace nimbril {
namespace {

constexpr LONG_PTR kFullScreenStyle = WS_POPUP;
// A single border with the system menu only: no minimise, maximise or sizing.
constexpr LONG_PTR kWindowModeStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Puts back the earlier value instead of false, so a nested placement does not end the outer one's
// mark too soon.
class PlacingScope {
 public:
  explicit PlacingScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~PlacingScope() { flag_ = before_; }
  PlacingScope(const PlacingScope&) = delete;
  PlacingScope& operator=(const PlacingScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

void SetZOrder(HWND window, HWND after) {
  SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Searches direct children only, and the first node with the name decides: if it is not a text
// node, the cast gives null.
scene::TextNode* FindFrameRateText(LauncherGrid& grid) {
  for (const auto& child : grid.lpi().Children()) {
    if (child->Name() == L"txtFPS") return dynamic_cast<scene::TextNode*>(child.get());
  }
  return nullptr;
}

// The mode stays in force for this run even when the file cannot be written.
void SaveMode(const BoolSetting& key, bool value) { (void)SaveSetting(key, value); }

}  // namespace

DisplayModes::DisplayModes(HWND window, LauncherView& view, LauncherState& state,
                           LauncherControl& launcher)
    : window_(window), view_(view), state_(state), launcher_(launcher) {
  tmfps_.SetEnabled(false);
  tmfps_.Name = L"tmfps";
  tmfps_.SetInterval(kFrameRateTextMs);
  tmfps_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { UpdateFrameRateText(); }); });
  desk_resink_.SetEnabled(false);
  desk_resink_.SetInterval(kDeskResinkMs);
  desk_resink_.SetOnTimer([this](TXTimer& timer) {
    GuardCallback([&] {
      // One shot: the timer stops on its tick and runs again only when KeepUnderOthers arms it.
      timer.SetEnabled(false);
      // The mode may have changed during the delay, so it is checked again here.
      if (LiftedInDeskMode(nullptr)) PlaceInZOrder();
    });
  });
}

void DisplayModes::ApplyAtCreation() {
  ApplyOwner();
  PlaceInZOrder();
}

void DisplayModes::ApplyOwner() {
  // Owned by the desktop, the window stays with it when the user shows the desktop.
  HWND owner = CurrentSettings().IsDeskMode ? FindWindowW(L"Progman", nullptr) : nullptr;
  // For a top-level window this index sets the owner, not a parent. Null clears the owner, which
  // is also the result when the Progman window is not found.
  SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void DisplayModes::PlaceInZOrder() {
  // SetWindowPos sends WM_WINDOWPOSCHANGING before it returns, so the flag must be up by then;
  // otherwise FilterPositionChange would cancel our own move to the bottom.
  PlacingScope placing(placing_);
  if (state_.window_mode) {
    SetZOrder(window_, HWND_NOTOPMOST);
  } else if (CurrentSettings().IsDeskMode) {
    // The bottom place also ends a topmost state.
    SetZOrder(window_, HWND_BOTTOM);
  } else if (!IsDebuggerPresent()) {
    // A topmost full-screen window would hide the debugger.
    SetZOrder(window_, HWND_TOPMOST);
  }
}

void DisplayModes::FilterPositionChange(WINDOWPOS& pos) const {
  if (placing_ || state_.closing || state_.window_mode || !CurrentSettings().IsDeskMode) return;
  // Only the z-order part of the change is cancelled; a move or a resize in the same call still
  // goes through.
  pos.flags |= SWP_NOZORDER;
}

// Null means there is no position data, and desk mode alone then counts as lifted. With data, a
// change that carries SWP_NOZORDER left the order alone and needs no answer.
bool DisplayModes::LiftedInDeskMode(const WINDOWPOS* changed) const {
  if (placing_ || state_.closing || state_.window_mode || !CurrentSettings().IsDeskMode) return false;
  return !changed || (changed->flags & SWP_NOZORDER) == 0;
}

void DisplayModes::KeepUnderOthers() {
  if (!LiftedInDeskMode(nullptr)) return;
  PlaceInZOrder();
  // Off and on restarts the countdown: lifts at 0 and 100 ms give one late sink at 250 ms, not
  // two.
  desk_resink_.SetEnabled(false);
  desk_resink_.SetEnabled(true);
}

void DisplayModes::SetDeskMode(bool on) {
  // Stands before the equality check, so asking for the desk mode already set still leaves window
  // mode.
  if (state_.window_mode) SetWindowMode(false);
  LauncherSettings& s = MutableSettings();
  if (s.IsDeskMode == on) return;
  // Must be set before the steps below, because ApplyOwner and PlaceInZOrder take the mode from
  // the settings.
  s.IsDeskMode = on;
  SaveMode(setting::IsDeskMode, on);
  state_.mode_switch = true;
  state_.busy = true;
  GuardCallback([&] {
    view_.ComputeScreenGeometry();
    ApplyOwner();
    PlaceInZOrder();
    view_.FullRelayout();
    ExcludeFromPeek(window_);
    Wait(0);
  });
  state_.busy = false;
  state_.mode_switch = false;
  SaveMode(setting::IsDeskMode, on);
  // The autostart line carries "start" only outside desk mode.
  ApplyAutostartSetting(s.AutoStart, on);
}

// Gives the window a client area of about half the launcher's size. The frame is measured with the
// window's current styles, so SetWindowMode sets the window style before it calls this.
void DisplayModes::ApplyWindowModePlacement() {
  const RECT full = view_.WindowRect();
  const int root_width = full.right - full.left;
  const int root_height = full.bottom - full.top;
  const RECT m = LauncherMonitorRect();
  const IntRect monitor{m.left, m.top, m.right, m.bottom};

  // Only the frame's extra size is wanted. For a 1920 x 1080 root the rectangle starts as 960 x
  // 540; if it grows to 966 x 569, the frame takes 6 and 29 pixels.
  RECT frame{0, 0, root_width / 2, root_height / 2};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int frame_width = (frame.right - frame.left) - root_width / 2;
  const int frame_height = (frame.bottom - frame.top) - root_height / 2;

  const WindowModePlacement p =
      PlaceWindowMode(monitor, root_width, root_height, frame_width, frame_height);
  {
    PlacingScope placing(placing_);
    SetWindowPos(window_, HWND_NOTOPMOST, p.outer.left, p.outer.top, p.outer.Width(),
                 p.outer.Height(), SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // The scene is the client's size now; the root keeps the launcher's size and is
  // drawn at half scale about the client's centre.
  scene::Node& root = view_.Grid().RootMain();
  // The offset is normally negative: a 1920 wide root in a 960 wide client starts at -480 and ends
  // at 1440, and half scale about its centre at 480 makes it cover 0 to 960.
  root.SetBounds((p.client_width - root_width) / 2.0f, (p.client_height - root_height) / 2.0f,
                 static_cast<float>(root_width), static_cast<float>(root_height));
  root.SetScale(0.5f, 0.5f);
}

void DisplayModes::SetWindowMode(bool on) {
  if (on == state_.window_mode) return;
  LauncherSettings& s = MutableSettings();
  if (on) {
    // Set before the window is touched, so that the desk-mode filter already lets the position
    // changes below through.
    state_.window_mode = true;
    ShowWindow(window_, SW_HIDE);
    SetWindowTextW(window_, kAppTitle);
    s.DisableIconDragMove = true;  // a drag would leave the small window
    SetWindowLongPtrW(window_, GWL_STYLE, kWindowModeStyle);
    ApplyWindowModePlacement();
    launcher_.ShowLauncher();
    PlaceInZOrder();
    return;
  }
  ShowWindow(window_, SW_HIDE);
  Wait(0);
  // The forced value was set in memory only, so reading the stored setting brings the user's
  // choice back.
  s.DisableIconDragMove = ReadSetting(setting::DisableIconDragMove);
  SetWindowTextW(window_, L"");
  scene::Node& root = view_.Grid().RootMain();
  // Undoes the half scale and the centring offset from ApplyWindowModePlacement.
  root.SetScale(1, 1);
  root.SetLeftTop(0, 0);
  SetWindowLongPtrW(window_, GWL_STYLE, kFullScreenStyle);
  // Windows applies a new frame style only after SWP_FRAMECHANGED; the other flags keep place,
  // size and order as they are.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  view_.ComputeScreenGeometry();
  // Must be cleared before PlaceInZOrder, which would otherwise still place an ordinary window.
  state_.window_mode = false;
  PlaceInZOrder();
  launcher_.ShowLauncher();
}

void DisplayModes::SetFullScreenMode(bool on) {
  if (state_.window_mode) SetWindowMode(false);
  LauncherSettings& s = MutableSettings();
  if (s.FullScreenMode == on) return;
  s.FullScreenMode = on;
  SaveMode(setting::FullScreenMode, on);
  view_.FullRelayout();
}

void DisplayModes::Relayout() {
  view_.FullRelayout();
  // Comes last, so that the half-scale bounds hold whatever the full relayout has set.
  if (state_.window_mode) ApplyWindowModePlacement();
}

void DisplayModes::SetRealTimeMode(bool on) {
  // Kept in the state only: unlike desk and full-screen mode, this switch writes no setting.
  state_.real_time = on;
  view_.Host().SetRealTime(on);
  tmfps_.SetEnabled(on);
  LauncherGrid& grid = view_.Grid();
  if (scene::TextNode* text = FindFrameRateText(grid)) {
    // At the left end of the indicator strip, clear of the page dots.
    text->SetBounds(kFrameRateTextLeftPx, 0, kFrameRateTextWidthPx, grid.lpi().Height());
    text->SetVisible(on);
    // Fills the text at once instead of waiting 300 ms for the first tick.
    if (on) UpdateFrameRateText();
  }
}

void DisplayModes::UpdateFrameRateText() {
  scene::TextNode* text = FindFrameRateText(view_.Grid());
  if (!text) return;
  // A point as the decimal separator whatever the user's locale.
  char buffer[32];
  // to_chars writes no terminating zero, so result.ptr marks the end of the text; a rate of 59.94
  // reads 59.940.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), view_.Host().FramesPerSecond(),
                                    std::chars_format::fixed, 3);
  text->SetText(std::wstring(buffer, result.ptr));
}

}  // namespace nimbril
