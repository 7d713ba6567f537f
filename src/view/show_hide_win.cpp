#include "view/show_hide_win.h"

#include <algorithm>
#include <cmath>

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "shell/dwm_win.h"
#include "shell/foreground_win.h"
#include "shell/fullscreen_win.h"
#include "shell/system_info_win.h"
#include "toolkit/host/frame_clock_win.h"
#include "toolkit/host/window_scene_host_win.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/wait.h"
#include "view/display_modes_win.h"
#include "view/launcher_monitor_win.h"

namespace nimbril {
namespace {

// The window fades step once per display frame; the waits in between let every
// queued message run and block on the queue instead of spinning.
std::uint32_t FramePeriodMs() {
  // Measured once and kept for the process. At 60 Hz it is 1000 / 60, rounded to 17 ms; the bounds
  // keep a wait between 1 and 50 ms.
  static const std::uint32_t period =
      static_cast<std::uint32_t>(std::clamp(std::lround(1000.0 / host::DisplayRefreshHz()), 1L, 50L));
  return period;
}

double NowMs() { return host::PerformanceSeconds() * 1000.0; }

// The top bit of the returned short is set while the key is down, which makes the value negative.
bool CtrlHeld() { return GetAsyncKeyState(VK_CONTROL) < 0; }

// The program's own shown window of the class, or null.
HWND OwnShownWindow(const wchar_t* class_name) {
  const DWORD self = GetCurrentProcessId();
  for (HWND w = FindWindowExW(nullptr, nullptr, class_name, nullptr); w;
       w = FindWindowExW(nullptr, w, class_name, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == self && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

// The open dialogs stay above the launcher that just came up (in desk mode the
// launcher lies under everything, and so do they not need it).
void RaiseOpenDialogs() {
  if (HWND options = OwnShownWindow(L"TfrmOptions"); options && !CurrentSettings().IsDeskMode) {
    SetWindowPos(options, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (HWND dialog = FindWindowW(L"TfrmSetShortcut", nullptr)) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace

ShowHide::ShowHide(HWND window, host::WindowSceneHost& host, LauncherState& state,
                   DisplayModes& modes, PageEffects& pages, TrayIconVisibility& tray,
                   HideResets& resets, LauncherControl& launcher)
    : window_(window),
      host_(host),
      state_(state),
      modes_(modes),
      pages_(pages),
      tray_(tray),
      resets_(resets),
      launcher_(launcher) {
  tmrshow_.SetEnabled(false);
  tmrshow_.Name = L"tmrshow";
  tmrshow_.SetInterval(kShowDelayMs);
  tmrshow_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { OnShowTimer(); }); });
  tmStartAni_.SetEnabled(false);
  tmStartAni_.Name = L"tmStartAni";
  tmStartAni_.SetInterval(kNeighbourPagesDelayMs);
  tmshowmm_.SetEnabled(false);
  tmshowmm_.Name = L"tmshowmm";
  tmshowmm_.SetInterval(kAfterShowMs);
  tmshowmm_.SetOnTimer([](TXTimer& timer) { timer.SetEnabled(false); });
  tmStartAni_.SetOnTimer([this](TXTimer& timer) {
    GuardCallback([&] {
      timer.SetEnabled(false);
      if (Showing()) pages_.UpdatePageVisibility(false);
    });
  });
}

ShowEffect ShowHide::CurrentEffect() const {
  return ChooseShowEffect(CurrentSettings().FadeInAnimationStyle, IsVistaOrLater(),
                          ClientAreaAnimationEnabled());
}

void ShowHide::ToggleLauncher() {
  const LauncherSettings& s = CurrentSettings();
  if (Showing()) {
    // In window mode a toggle brings the visible window forward and does not hide it.
    if (state_.window_mode) {
      ForceForeground(window_);
      return;
    }
    HideAnimated();
  } else {
    // A film or a game filling the monitor is not covered.
    if (s.FullAppSilenceMode && FullScreenAppInFront(window_, LauncherMonitorRect())) return;
    ShowLauncher();
  }
  if (!s.HideTrayIcon) tray_.ShowTrayIcon();
}

void ShowHide::ShowLauncher() {
  if (state_.closing || Showing()) return;
  launcher_.BeforeShow();
  // Runs before ShowWindow so that the page's start position is already drawn when the window
  // appears. The effect itself waits for tmrshow_.
  FormShow();
  ShowWindow(window_, SW_SHOW);
  if (state_.window_mode) {
    SetForegroundWindow(window_);
  } else {
    ForceForeground(window_);
  }
  modes_.PlaceInZOrder();
  tmrshow_.SetEnabled(true);
}

void ShowHide::FormShow() {
  // A mode switch shows the page as it stands, without moving it back first. ShowAnimated clears
  // the flag when its effect is over.
  if (!state_.mode_switch) {
    const int style =
        EffectiveFadeStyle(CurrentSettings().FadeInAnimationStyle, ClientAreaAnimationEnabled());
    if (scene::Node* page = pages_.CurrentPageLayer()) {
      if (style != 0) page->SetZ(kAppearFromZ);
      // Only style 1 starts with a transparent page. From style 2 on, the window's alpha does the
      // fading when that effect is available.
      if (style == 1) page->SetOpacity(0);
    }
  }
  // The first frame on screen is the prepared one, not what was last drawn.
  host_.RenderNow();
}

void ShowHide::OnShowTimer() {
  tmrshow_.SetEnabled(false);
  ShowAnimated();
  if (tmrshow_.Tag == 0) pages_.FocusPages();
  tmrshow_.Tag = 1;
  if (Showing()) {
    SetFocus(window_);
    pages_.FocusPages();
  }
  if (tmshowmm_.Tag < 2) tmshowmm_.SetEnabled(true);
  RaiseOpenDialogs();
}

void ShowHide::ShowAnimated() {
  if (state_.busy) return;
  pages_.SetEffectGuard(true);
  state_.busy = true;
  GuardCallback([this] {
    const ShowEffect effect = CurrentEffect();
    if (effect == ShowEffect::kWindowFade) {
      RunWindowFadeIn();
    } else {
      RunSceneAppear(effect);
    }
  });
  state_.busy = false;
  state_.mode_switch = false;
  pages_.SetEffectGuard(false);
}

bool ShowHide::AnimatePageZ(float from, float to, double seconds) {
  return pages_.AnimateCurrentPageZ(from, to, seconds,
                                    [this](float stop_value) { OnPageZFinished(stop_value); });
}

void ShowHide::RunWindowFadeIn() {
  host::WindowSceneHost& host = host_;
  // The window is made transparent before the page is rearranged, so the changes are not seen. The
  // page itself is opaque here because the window's alpha does the fade.
  host.SetWindowOpacity(0);
  Wait(0);
  pages_.UpdatePageVisibility(true);
  if (scene::Node* page = pages_.CurrentPageLayer()) {
    page->SetZ(kAppearFromZ);
    page->SetOpacity(1);
  }
  const int duration_ms = EffectDurationMs(CurrentSettings().OrbitelFadInDur);
  AnimatePageZ(kAppearFromZ, 0, duration_ms / 1000.0);
  // Each step derives the alpha from the time left, so slow frames make the fade coarser but not
  // longer. With 100 of 400 ms left the window is at 191 / 255. A duration of 0 ends on the first
  // pass at full opacity.
  const double deadline = NowMs() + duration_ms;
  for (;;) {
    if (!Showing()) return;
    const double remaining = deadline - NowMs();
    if (remaining <= 0) {
      host.SetWindowOpacity(1);
      return;
    }
    host.SetWindowOpacity(FadeInAlpha(remaining, duration_ms) / 255.0f);
    // A wait that returns false ends the fade at once, with the window fully visible.
    if (!Wait(FramePeriodMs())) {
      host.SetWindowOpacity(1);
      return;
    }
  }
}

void ShowHide::RunSceneAppear(ShowEffect effect) {
  scene::Node* page = pages_.CurrentPageLayer();
  scene::Node* panel = pages_.VisibleSearchPanel();
  scene::Node* target = page;
  if (panel) {
    // FormShow may have pushed the page back, and with results showing no animation would bring it
    // forward again.
    if (page) page->SetZ(0);
    pages_.PlaceSearchBox(false);
    pages_.ShowPages(false);
    target = panel;
  } else {
    pages_.ShowPages(true);
  }
  // An earlier window fade, or PrepareFirstFade, may have left the window at alpha 0, where a
  // scene effect could not be seen.
  host_.SetWindowOpacity(1);
  if (!target) return;
  if (effect == ShowEffect::kNone) {
    target->SetZ(0);
    target->SetOpacity(1);
    return;
  }
  const double seconds = EffectDurationMs(CurrentSettings().OrbitelFadInDur) / 1000.0;
  target->SetZ(kAppearFromZ);
  if (target == page) {
    pages_.UpdatePageVisibility(true);
    AnimatePageZ(kAppearFromZ, 0, seconds);
  } else {
    target->AnimateFloat(L"Position.Z", 0, seconds);
  }
  scene::FloatAnimation& fade = target->AnimateFloat(L"Opacity", 1, seconds);
  // Waiting here keeps state_.busy set until the fade is over.
  host_.GetScene().WaitFor(fade);
}

void ShowHide::HideAnimated() {
  if (state_.busy || state_.window_mode) return;
  state_.busy = true;
  pages_.SetEffectGuard(true);
  const bool hidden = GuardCallback(
      [this] {
        resets_.BeforeHide();
        pages_.PlaceSearchBox(true);
        const ShowEffect effect = CurrentEffect();
        if (effect == ShowEffect::kWindowFade) {
          RunWindowFadeOut();
        } else {
          RunSceneDisappear(effect);
        }
        return true;
      },
      false);
  // Whatever failed on the way, a request to hide ends hidden.
  if (!hidden || Showing()) ShowWindow(window_, SW_HIDE);
  state_.busy = false;
  pages_.SetEffectGuard(false);
  // The resets run with the busy flag already clear, and a failure in them cannot undo the hiding.
  GuardCallback([this] { resets_.AfterHide(); });
}

void ShowHide::RunSceneDisappear(ShowEffect effect) {
  scene::Node* page = pages_.CurrentPageLayer();
  scene::Node* panel = pages_.VisibleSearchPanel();
  scene::Node* target = page;
  if (panel) {
    pages_.ShowPages(false);
    target = panel;
  } else {
    pages_.ShowPages(true);
  }
  if (target && effect != ShowEffect::kNone) {
    const double seconds = EffectDurationMs(CurrentSettings().OrbitelFadOutDur) / 1000.0;
    if (target == page) {
      pages_.UpdatePageVisibility(true);
      AnimatePageZ(0, kDisappearToZ, seconds);
    } else {
      target->AnimateFloat(L"Position.Z", kDisappearToZ, seconds);
    }
    scene::FloatAnimation& fade = target->AnimateFloat(L"Opacity", 0, seconds);
    host_.GetScene().WaitFor(fade);
  }
  ShowWindow(window_, SW_HIDE);
  // Restored only once the window is hidden, so it does not flash.
  host_.SetWindowOpacity(1);
}

void ShowHide::RunWindowFadeOut() {
  host::WindowSceneHost& host = host_;
  pages_.UpdatePageVisibility(true);
  const int duration_ms = EffectDurationMs(CurrentSettings().OrbitelFadOutDur);
  AnimatePageZ(0, kDisappearToZ, duration_ms / 1000.0);
  const double deadline = NowMs() + duration_ms;
  for (;;) {
    const double remaining = deadline - NowMs();
    if (remaining <= 0) break;
    host.SetWindowOpacity(FadeOutAlpha(remaining, duration_ms) / 255.0f);
    // A failed wait leaves the loop like a finished fade, so both paths end transparent and
    // hidden.
    if (!Wait(FramePeriodMs())) break;
  }
  // Hidden at alpha 0: the next appear fades in from there.
  host.SetWindowOpacity(0);
  ShowWindow(window_, SW_HIDE);
}

void ShowHide::OnFocusLost() {
  // Losing the focus is ignored during an effect, and holding Ctrl keeps the launcher open.
  if (state_.busy || state_.window_mode || CurrentSettings().IsDeskMode || CtrlHeld()) return;
  if (Showing()) HideAnimated();
}

void ShowHide::PrepareFirstFade() {
  if (CurrentEffect() == ShowEffect::kWindowFade) host_.SetWindowOpacity(0);
}

void ShowHide::OnPageZFinished(float stop_value) {
  // The stop value is the target given to AnimatePageZ. Zero marks the end of an appearance, after
  // which tmStartAni_ updates page visibility once, if the window still shows.
  if (stop_value == 0) tmStartAni_.SetEnabled(true);
}

}  // namespace nimbril
