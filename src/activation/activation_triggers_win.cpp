/*
 * Turns polled key states, hook events, the hotkey message and scene double-clicks into launcher
 * toggles. The constructor only prepares the timers and the background double-click;
 * ApplyActivationSettings starts hooks, hotkey and poll, and Stop ends them. Window messages enter
 * through HandleMessage. Hook events and poll readings meet in reports_, which gives one verdict
 * per input, and both then feed the same steps of gestures_. Those steps call back through Enable,
 * Disable and ToggleLauncher, so the gesture logic touches neither a timer nor the launcher
 * directly.
 */
#include "activation/activation_triggers_win.h"

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "shell/desktop_windows_win.h"
#include "toolkit/scene/node.h"
#include "view/launcher_monitor_win.h"

namespace nimbril {
namespace {

// The monitor is looked up again every second: the poll must stay cheap.
constexpr int kMonitorRefreshTicks = 20;

// The top bit of the result is its sign, so a negative value means down now. The low bit, pressed
// since an earlier call, is deliberately left out of the test.
bool AsyncHeld(int key) { return GetAsyncKeyState(key) < 0; }

double NowMs() { return static_cast<double>(GetTickCount64()); }

// For a Ctrl or Alt tap the poll read itself: is anything else held right now? Only
// asked while such a key is down, so the scan stays off the common path.
bool OtherInputHeld(int family_a, int family_b, int family_c) {
  // The range takes in the mouse buttons as well as the keys. The generic, left and right codes of
  // the tapped key must all be skipped, because holding left Ctrl reports both VK_CONTROL and
  // VK_LCONTROL and the tap would otherwise count itself as other input.
  for (int key = VK_LBUTTON; key <= VK_OEM_CLEAR; ++key) {
    if (key == family_a || key == family_b || key == family_c) continue;
    if (AsyncHeld(key)) return true;
  }
  return false;
}

bool OtherThanCtrlHeld() { return OtherInputHeld(VK_CONTROL, VK_LCONTROL, VK_RCONTROL); }
bool OtherThanAltHeld() { return OtherInputHeld(VK_MENU, VK_LMENU, VK_RMENU); }

// RECT stores edges, the box stores sizes: left -1920 and right 0 give a width of 1920.
MonitorBox ToBox(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// gestures_ keeps this copy, so a changed gesture setting acts only after the next
// ApplyActivationSettings. The hotkey and background double-click handlers read CurrentSettings
// directly instead.
GestureSettings GestureSettingsFrom(const LauncherSettings& s) {
  GestureSettings g;
  g.desktop_double_click = s.DblClickShowHideVTN;
  g.hot_corner = s.HotScreenCorner;
  g.f12 = s.EnableHotkey_F12;
  g.double_ctrl = s.EnableHotkey_DoubleClickCtrl;
  g.double_alt = s.EnableHotkey_DoubleClickAlt;
  g.middle = s.EnableHotkey_MouseMiddleButton;
  g.double_middle = s.EnableHotkey_DoubleMouseMidBtn;
  return g;
}

}  // namespace

// The poll's reading of every watched input, reconciled with the hook's reports.
struct ActivationTriggers::PolledInputs {
  HookReports::Verdict f12, ctrl, alt, shift, middle, left;
  bool reinstall = false;
};

ActivationTriggers::ActivationTriggers(HWND window, const LauncherState& state, LauncherControl& launcher,
                                       const OptionsDialogQuery& options, scene::Node& pages_container)
    : window_(window),
      state_(state),
      launcher_(launcher),
      options_(options),
      hooks_(window, kMsgActivationInput),
      hotkey_(window) {
  const UINT double_click_ms = GetDoubleClickTime();
  SetUpWindowTimer(tmDbctrl_, L"tmDbctrl", double_click_ms, GestureTimer::DoubleCtrl);
  SetUpWindowTimer(tmDbAlt_, L"tmDbAlt", double_click_ms, GestureTimer::DoubleAlt);
  SetUpWindowTimer(tmDbMouseMidBtn_, L"tmDbMouseMidBtn", kDoubleMiddleWindowMs, GestureTimer::DoubleMiddle);
  SetUpWindowTimer(tmrDbLMouseBtn_, L"tmrDbLMouseBtn", kDesktopDoubleClickWindowMs,
                   GestureTimer::DesktopDoubleClick);
  // Set up apart from the four window timers because its expiry goes through tmCorTimer, which has
  // to look at the foreground window before gestures_ is told.
  tmCor_.SetEnabled(false);
  tmCor_.Name = L"tmCor";
  tmCor_.SetInterval(static_cast<std::uint32_t>(CurrentSettings().HotScreenCornerDelay));
  tmCor_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { tmCorTimer(); }); });
  pages_container.on.double_click = [this](scene::Node&, scene::PointerEvent& e) {
    if (e.button == scene::PointerButton::Left) GuardCallback([this] { bgDblClick(); });
  };
}

ActivationTriggers::~ActivationTriggers() { Stop(); }

void ActivationTriggers::SetUpWindowTimer(TXTimer& timer, const wchar_t* name, std::uint32_t interval_ms,
                                          GestureTimer which) {
  timer.SetEnabled(false);
  timer.Name = name;
  timer.SetInterval(interval_ms);
  // Disabling comes first, so each start of the timer gives one expiry, and WindowExpired finds
  // the timer already off as it expects.
  timer.SetOnTimer([this, which](TXTimer& self) {
    GuardCallback([&] {
      self.SetEnabled(false);
      gestures_.WindowExpired(which);
    });
  });
}

TXTimer& ActivationTriggers::TimerFor(GestureTimer timer) {
  switch (timer) {
    case GestureTimer::DoubleCtrl: return tmDbctrl_;
    case GestureTimer::DoubleAlt: return tmDbAlt_;
    case GestureTimer::DoubleMiddle: return tmDbMouseMidBtn_;
    case GestureTimer::DesktopDoubleClick: return tmrDbLMouseBtn_;
    default: return tmCor_;
  }
}

// The GestureTimers promise that enabling a running timer keeps its countdown rests entirely on
// SetEnabled here.
void ActivationTriggers::Enable(GestureTimer timer) { TimerFor(timer).SetEnabled(true); }
void ActivationTriggers::Disable(GestureTimer timer) { TimerFor(timer).SetEnabled(false); }

void ActivationTriggers::ApplyActivationSettings() {
  const LauncherSettings& s = CurrentSettings();
  const GestureSettings gestures = GestureSettingsFrom(s);
  gestures_.SetSettings(gestures);
  // Read again on each call because the user can change the system's double-click time while the
  // program runs.
  const UINT double_click_ms = GetDoubleClickTime();
  tmDbctrl_.SetInterval(double_click_ms);
  tmDbAlt_.SetInterval(double_click_ms);
  tmCor_.SetInterval(static_cast<std::uint32_t>(s.HotScreenCornerDelay));
  (void)hotkey_.Apply(s.EnableCustomHotkey, s.CustomHotkey);
  hotkey_held_ = false;

  const bool keyboard = gestures.AnyKeyGesture();
  const bool mouse = gestures.AnyButtonGesture();
  // The hooks are left alone while the needed kinds stay the same: turning on double Ctrl while
  // F12 is already on changes nothing here. With no gesture wanted, Start is called every time.
  if (hooks_.Keyboard() != keyboard || hooks_.Mouse() != mouse || (!keyboard && !mouse)) {
    // Without hooks the poll alone watches, as it always can.
    if (!hooks_.Start(keyboard, mouse)) hooks_.Stop();
  }
  // Has to follow the hook start, since it asks hooks_ which kinds are running.
  CoverHookedInputs();
  // Makes the next corner check look the monitor up at once instead of using the old box for up to
  // a second.
  monitor_age_ticks_ = kMonitorRefreshTicks;
  if (!polling_) polling_ = SetTimer(window_, kPollTimerId, kPollIntervalMs, nullptr) != 0;
}

// Tells reports_ which inputs a hook watches and gives each its present state as a starting point,
// so a key already down is known as down. Inputs without a running hook are left to the poll.
// Ctrl, Alt and Shift are covered whenever the keyboard hook runs, as F12 needs them even when
// their own gestures are off.
void ActivationTriggers::CoverHookedInputs() {
  const double now = NowMs();
  struct Watched {
    WatchedInput input;
    int key;
    bool keyboard;
  };
  static constexpr Watched kWatched[] = {
      {WatchedInput::F12, VK_F12, true},           {WatchedInput::Ctrl, VK_CONTROL, true},
      {WatchedInput::Alt, VK_MENU, true},          {WatchedInput::Shift, VK_SHIFT, true},
      {WatchedInput::Middle, VK_MBUTTON, false},   {WatchedInput::Left, VK_LBUTTON, false},
  };
  for (const Watched& w : kWatched) {
    if (w.keyboard ? hooks_.Keyboard() : hooks_.Mouse()) {
      reports_.Cover(w.input, AsyncHeld(w.key), now);
    } else {
      reports_.Uncover(w.input);
    }
  }
}

// The destructor calls this again after an explicit Stop, so each step must bear repeating; the
// cleared polling_ keeps KillTimer from running twice.
void ActivationTriggers::Stop() noexcept {
  if (polling_) KillTimer(window_, kPollTimerId);
  polling_ = false;
  hooks_.Stop();
  hotkey_.Deactivate();
  for (TXTimer* timer : {&tmDbctrl_, &tmDbAlt_, &tmDbMouseMidBtn_, &tmrDbLMouseBtn_, &tmCor_}) {
    timer->SetEnabled(false);
  }
}

bool ActivationTriggers::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_TIMER && wp == kPollTimerId) {
    GuardCallback([this] { tmrhTimer(); });
    return true;
  }
  if (msg == WM_HOTKEY && hotkey_.IsOurs(wp)) {
    GuardCallback([this] { HotKeyManager1HotKey(); });
    return true;
  }
  if (msg == kMsgActivationInput) {
    if (const std::optional<InputEvent> event = UnpackInputEvent(static_cast<std::uint32_t>(wp))) {
      GuardCallback([&] { OnInputEvent(*event); });
    }
    // Consumed even when the packed value does not decode, since the message number is ours either
    // way.
    return true;
  }
  return false;
}

bool ActivationTriggers::DesktopPressSeen(bool left_held) const {
  if (!left_held) return false;
  const DesktopWindows& desktop = KnownDesktopWindows();
  // When the icon list is hidden its selection is ignored, because a leftover selected icon says
  // nothing about where the press landed.
  if (!desktop.found() || !PointerOnDesktop(desktop)) return false;
  // A press on an icon selects it: only presses on the empty desktop count.
  return !IsWindowVisible(desktop.icon_list) || DesktopSelectedCount(desktop) == 0;
}

bool ActivationTriggers::PointerInHotCorner() {
  // The age counts calls, not time, so it stands still while no corner is chosen or the launcher
  // is closing.
  if (++monitor_age_ticks_ >= kMonitorRefreshTicks) {
    monitor_ = ToBox(LauncherMonitorRect());
    monitor_age_ticks_ = 0;
  }
  POINT p{};
  if (!GetCursorPos(&p)) return false;
  return PointInHotCorner(gestures_.Settings().hot_corner, monitor_, p.x, p.y);
}

void ActivationTriggers::tmrhTimer() {
  // Runs before the busy check so that a release during busy time is noticed; otherwise the next
  // press could pass for a repeat. Only the main key is watched, not its modifiers.
  hotkey_held_ = hotkey_held_ && hotkey_.Active() && AsyncHeld(static_cast<int>(hotkey_.Combination().virtual_key));
  if (state_.busy) return;
  const double now = NowMs();
  PolledInputs in;
  // All inputs are read before any step acts, with one time for all, so F12 is judged against
  // modifiers from the same tick. Each later step has its own guard, so a failure in one does not
  // cost the others their tick.
  GuardCallback([&] {
    in.f12 = reports_.Poll(WatchedInput::F12, AsyncHeld(VK_F12), now);
    in.ctrl = reports_.Poll(WatchedInput::Ctrl, AsyncHeld(VK_CONTROL), now);
    in.alt = reports_.Poll(WatchedInput::Alt, AsyncHeld(VK_MENU), now);
    in.shift = reports_.Poll(WatchedInput::Shift, AsyncHeld(VK_SHIFT), now);
    in.middle = reports_.Poll(WatchedInput::Middle, AsyncHeld(VK_MBUTTON), now);
    in.left = reports_.Poll(WatchedInput::Left, AsyncHeld(VK_LBUTTON), now);
    in.reinstall = in.f12.reinstall || in.ctrl.reinstall || in.alt.reinstall || in.shift.reinstall ||
                   in.middle.reinstall || in.left.reinstall;
  });
  const GestureSettings& g = gestures_.Settings();
  GuardCallback([&] {
    if (g.desktop_double_click) gestures_.StepDesktopDoubleClick(DesktopPressSeen(in.left.state));
  });
  GuardCallback([&] {
    if (g.hot_corner > 0 && !state_.closing) gestures_.StepCorner(PointerInHotCorner());
  });
  GuardCallback([&] { gestures_.StepF12(in.f12.state, in.ctrl.state || in.shift.state || in.alt.state); });
  GuardCallback([&] {
    if (g.double_ctrl) {
      // A hook event brings its own other_input, so the keys are scanned only when the poll itself
      // supplied the state. In Ctrl+C the scan finds C down, and the Ctrl press does not count as
      // a lone tap.
      const bool other = in.ctrl.from_poll && in.ctrl.state && OtherThanCtrlHeld();
      gestures_.StepDoubleCtrl(in.ctrl.state, other);
    }
    if (g.double_alt) {
      const bool other = in.alt.from_poll && in.alt.state && OtherThanAltHeld();
      gestures_.StepDoubleAlt(in.alt.state, other);
    }
  });
  GuardCallback([&] { gestures_.StepMiddle(in.middle.state); });
  // Done after the steps, so this tick's verdicts are used first; the fresh hooks then need a new
  // starting state.
  if (in.reinstall) {
    hooks_.Reinstall();
    CoverHookedInputs();
  }
}

void ActivationTriggers::OnInputEvent(const InputEvent& e) {
  // Reported even when busy, so the next poll compares against what the hook last saw.
  reports_.Report(e.input, e.down, NowMs());
  if (state_.busy) return;  // dropped like the poll's ticks
  switch (e.input) {
    case WatchedInput::F12: gestures_.StepF12(e.down, e.ctrl || e.shift || e.alt); break;
    case WatchedInput::Ctrl: gestures_.StepDoubleCtrl(e.down, e.other_input); break;
    case WatchedInput::Alt: gestures_.StepDoubleAlt(e.down, e.other_input); break;
    case WatchedInput::Middle: gestures_.StepMiddle(e.down); break;
    case WatchedInput::Left:
      // Judged at the release: the hook reports the press before the desktop has
      // selected the icon under it, and by the release the click has done so.
      if (e.down || !gestures_.Settings().desktop_double_click) break;
      // The button is already up here, so true is passed in place of its state. The press and
      // release are then fed as two samples; away from the empty desktop only the release is fed.
      if (DesktopPressSeen(true)) gestures_.StepDesktopDoubleClick(true);
      gestures_.StepDesktopDoubleClick(false);
      break;
    case WatchedInput::Shift: break;
  }
}

void ActivationTriggers::HotKeyManager1HotKey() {
  if (!CurrentSettings().EnableCustomHotkey || options_.OptionsShowing()) return;
  // Where the system repeats the hotkey while it is held, the launcher toggles once.
  if (hotkey_held_) return;
  // Set before toggling, so a repeat handled during the toggle is already ignored. The poll clears
  // it once the key is up.
  hotkey_held_ = true;
  launcher_.ToggleLauncher();
}

void ActivationTriggers::tmCorTimer() {
  tmCor_.SetEnabled(false);
  // Windows can report no foreground window for a moment, for instance while activation changes;
  // the pointer over the desktop view then decides. A refusal is passed on too, because the corner
  // must still wait for the pointer to leave.
  const bool target_ok = GetForegroundWindow() != nullptr || PointerOverDesktopView(KnownDesktopWindows());
  gestures_.CornerDwellElapsed(target_ok);
}

void ActivationTriggers::bgDblClick() {
  const LauncherSettings& s = CurrentSettings();
  if (s.IsDeskMode && s.DblClickShowHideVTN) launcher_.ToggleLauncher();
}

}  // namespace nimbril
