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
#include "toolkit/scene/animation.h"
#include "toolkit/scene/scene.h"
#include "toolkit/wait.h"
#include "view/display_modes_win.h"
#include "view/launcher_grid.h"
#include "view/launcher_monitor_win.h"
#include "view/launcher_view_win.h"
#include "view/unread_files_win.h"

namespace nimbril {
namespace {

// The window fades step once per display frame; the waits in between let every
// queued message run and block on the queue instead of spinning.
std::uint32_t FramePeriodMs() {
  static const std::uint32_t period =
      static_cast<std::uint32_t>(std::clamp(std::lround(1000.0 / host::DisplayRefreshHz()), 1L, 50L));
  return period;
}

double NowMs() { return host::PerformanceSeconds() * 1000.0; }

bool CtrlHeld() { return GetAsyncKeyState(VK_CONTROL) < 0; }

void RaiseShortcutDialog() {
  if (HWND dialog = FindWindowW(L"TfrmSetShortcut", nullptr)) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace

ShowHide::ShowHide(HWND window, LauncherView& view, LauncherState& state, DisplayModes& modes)
    : window_(window), view_(view), state_(state), modes_(modes) {
  tmrshow_.SetEnabled(false);
  tmrshow_.Name = L"tmrshow";
  tmrshow_.SetInterval(kShowDelayMs);
  tmrshow_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { OnShowTimer(); }); });
  tmStartAni_.SetEnabled(false);
  tmStartAni_.Name = L"tmStartAni";
  tmStartAni_.SetInterval(kNeighbourPagesDelayMs);
  tmStartAni_.SetOnTimer([this](TXTimer& timer) {
    GuardCallback([&] {
      timer.SetEnabled(false);
      if (Showing()) view_.Grid().UpdatePageVisibility(false);
    });
  });
}

ShowEffect ShowHide::CurrentEffect() const {
  return ChooseShowEffect(CurrentSettings().FadeInAnimationStyle, IsVistaOrLater(),
                          ClientAreaAnimationEnabled());
}

void ShowHide::Guard(bool on) {
  if (animation_guard) animation_guard(on);
}

scene::Node* ShowHide::CurrentPage() const {
  LauncherGrid& grid = view_.Grid();
  return grid.PageLayer(grid.CurrentPage());
}

void ShowHide::ToggleLauncher() {
  const LauncherSettings& s = CurrentSettings();
  if (Showing()) {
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
  if (!s.HideTrayIcon && show_tray_icon) show_tray_icon();
}

void ShowHide::ShowLauncher() {
  if (state_.closing || Showing()) return;
  RetryUnreadFiles(view_);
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
  if (!state_.mode_switch) {
    const int style =
        EffectiveFadeStyle(CurrentSettings().FadeInAnimationStyle, ClientAreaAnimationEnabled());
    if (scene::Node* page = CurrentPage()) {
      if (style != 0) page->SetZ(kAppearFromZ);
      if (style == 1) page->SetOpacity(0);
    }
  }
  // The first frame on screen is the prepared one, not what was last drawn.
  view_.Host().RenderNow();
}

void ShowHide::OnShowTimer() {
  tmrshow_.SetEnabled(false);
  ShowAnimated();
  scene::Scene& scene = view_.Host().GetScene();
  if (tmrshow_.Tag == 0) scene.SetFocus(&view_.Grid().PagesContainer());
  tmrshow_.Tag = 1;
  if (Showing()) {
    SetFocus(window_);
    scene.SetFocus(&view_.Grid().PagesContainer());
  }
  RaiseShortcutDialog();
}

void ShowHide::ShowAnimated() {
  if (state_.busy) return;
  Guard(true);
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
  Guard(false);
}

bool ShowHide::AnimatePageZ(float from, float to, double seconds) {
  scene::Node* page = CurrentPage();
  scene::FloatAnimation* z = view_.Grid().PageZAnimation(view_.Grid().CurrentPage());
  if (!page) return false;
  if (!z) {
    page->SetZ(to);
    return false;
  }
  z->Stop();
  z->start_from_current = false;
  z->start_value = from;
  z->stop_value = to;
  z->duration = seconds;
  z->Start();
  return true;
}

void ShowHide::RunWindowFadeIn() {
  host::WindowSceneHost& host = view_.Host();
  host.SetWindowOpacity(0);
  Wait(0);
  view_.Grid().UpdatePageVisibility(true);
  if (scene::Node* page = CurrentPage()) {
    page->SetZ(kAppearFromZ);
    page->SetOpacity(1);
  }
  const int duration_ms = EffectDurationMs(CurrentSettings().OrbitelFadInDur);
  AnimatePageZ(kAppearFromZ, 0, duration_ms / 1000.0);
  const double deadline = NowMs() + duration_ms;
  for (;;) {
    if (!Showing()) return;
    const double remaining = deadline - NowMs();
    if (remaining <= 0) {
      host.SetWindowOpacity(1);
      return;
    }
    host.SetWindowOpacity(FadeInAlpha(remaining, duration_ms) / 255.0f);
    if (!Wait(FramePeriodMs())) {
      host.SetWindowOpacity(1);
      return;
    }
  }
}

void ShowHide::RunSceneAppear(ShowEffect effect) {
  LauncherGrid& grid = view_.Grid();
  scene::Node* page = CurrentPage();
  scene::Node* panel = search_panel ? search_panel() : nullptr;
  scene::Node* target = page;
  if (panel) {
    if (page) page->SetZ(0);
    if (place_search_box) place_search_box(false);
    grid.PagesContainer().SetVisible(false);
    target = panel;
  } else {
    grid.PagesContainer().SetVisible(true);
  }
  view_.Host().SetWindowOpacity(1);
  if (!target) return;
  if (effect == ShowEffect::kNone) {
    target->SetZ(0);
    target->SetOpacity(1);
    return;
  }
  const double seconds = EffectDurationMs(CurrentSettings().OrbitelFadInDur) / 1000.0;
  target->SetZ(kAppearFromZ);
  if (target == page) {
    grid.UpdatePageVisibility(true);
    AnimatePageZ(kAppearFromZ, 0, seconds);
  } else {
    target->AnimateFloat(L"Position.Z", 0, seconds);
  }
  scene::FloatAnimation& fade = target->AnimateFloat(L"Opacity", 1, seconds);
  view_.Host().GetScene().WaitFor(fade);
}

void ShowHide::HideAnimated() {
  if (state_.busy || state_.window_mode) return;
  state_.busy = true;
  Guard(true);
  const bool hidden = GuardCallback(
      [this] {
        if (before_hide) before_hide();
        if (place_search_box) place_search_box(true);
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
  Guard(false);
  if (after_hide) GuardCallback(after_hide);
}

void ShowHide::RunSceneDisappear(ShowEffect effect) {
  LauncherGrid& grid = view_.Grid();
  scene::Node* page = CurrentPage();
  scene::Node* panel = search_panel ? search_panel() : nullptr;
  scene::Node* target = page;
  if (panel) {
    grid.PagesContainer().SetVisible(false);
    target = panel;
  } else {
    grid.PagesContainer().SetVisible(true);
  }
  if (target && effect != ShowEffect::kNone) {
    const double seconds = EffectDurationMs(CurrentSettings().OrbitelFadOutDur) / 1000.0;
    if (target == page) {
      grid.UpdatePageVisibility(true);
      AnimatePageZ(0, kDisappearToZ, seconds);
    } else {
      target->AnimateFloat(L"Position.Z", kDisappearToZ, seconds);
    }
    scene::FloatAnimation& fade = target->AnimateFloat(L"Opacity", 0, seconds);
    view_.Host().GetScene().WaitFor(fade);
  }
  ShowWindow(window_, SW_HIDE);
  view_.Host().SetWindowOpacity(1);
}

void ShowHide::RunWindowFadeOut() {
  host::WindowSceneHost& host = view_.Host();
  view_.Grid().UpdatePageVisibility(true);
  const int duration_ms = EffectDurationMs(CurrentSettings().OrbitelFadOutDur);
  AnimatePageZ(0, kDisappearToZ, duration_ms / 1000.0);
  const double deadline = NowMs() + duration_ms;
  for (;;) {
    const double remaining = deadline - NowMs();
    if (remaining <= 0) break;
    host.SetWindowOpacity(FadeOutAlpha(remaining, duration_ms) / 255.0f);
    if (!Wait(FramePeriodMs())) break;
  }
  // Hidden at alpha 0: the next appear fades in from there.
  host.SetWindowOpacity(0);
  ShowWindow(window_, SW_HIDE);
}

void ShowHide::OnFocusLost() {
  if (state_.busy || state_.window_mode || CurrentSettings().IsDeskMode || CtrlHeld()) return;
  if (Showing()) HideAnimated();
}

void ShowHide::PrepareFirstFade() {
  if (CurrentEffect() == ShowEffect::kWindowFade) view_.Host().SetWindowOpacity(0);
}

void ShowHide::OnPageZFinished(float stop_value) {
  if (stop_value == 0) tmStartAni_.SetEnabled(true);
}

}  // namespace nimbril
