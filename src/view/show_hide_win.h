#pragma once
// Showing and hiding the launcher: the toggle every trigger calls, the show
// preparation (`FormShow`), the appear effect after the window became visible
// (`tmrshow` → ShowAnimated), the disappear effect (HideAnimated), and the return of
// the neighbour pages after an appear (`startAniFinish` → `tmStartAni`).
#include <windows.h>

#include "toolkit/timer.h"
#include "view/hide_resets.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"
#include "view/page_effects.h"
#include "view/show_hide_rules.h"
#include "view/tray_icon_visibility.h"

namespace nimbril {

class DisplayModes;
namespace host {
class WindowSceneHost;
}

class ShowHide {
 public:
  static constexpr std::uint32_t kShowDelayMs = 1;  // tmrshow
  static constexpr std::uint32_t kNeighbourPagesDelayMs = 100;  // tmStartAni
  static constexpr std::uint32_t kAfterShowMs = 2000;            // tmshowmm
  static constexpr float kAppearFromZ = 140;
  static constexpr float kDisappearToZ = 120;

  ShowHide(HWND window, host::WindowSceneHost& host, LauncherState& state, DisplayModes& modes,
           PageEffects& pages, TrayIconVisibility& tray, HideResets& resets,
           LauncherControl& launcher);
  ShowHide(const ShowHide&) = delete;
  ShowHide& operator=(const ShowHide&) = delete;

  bool Showing() const { return IsWindowVisible(window_) != FALSE; }

  // Shows when hidden (unless a full-screen program is in front and the user asked
  // for silence), hides when shown; in window mode only brings the window forward.
  void ToggleLauncher();
  // Shows the window with its appear effect; no full-screen check.
  void ShowLauncher();
  void ShowAnimated();
  void HideAnimated();
  // Focus went to another program: hide, unless an effect runs, the launcher is
  // pinned to the desktop or Ctrl is held.
  void OnFocusLost();

  // Form creation: the first window fade starts from a transparent window.
  void PrepareFirstFade();

 private:
  // FormShow: z-order, foreground, and the page put where the appear effect starts.
  void FormShow();
  void OnShowTimer();
  void RunSceneAppear(ShowEffect effect);
  void RunWindowFadeIn();
  void RunSceneDisappear(ShowEffect effect);
  void RunWindowFadeOut();
  bool AnimatePageZ(float from, float to, double seconds);
  // The current page's Z animation ended at `stop_value`.
  void OnPageZFinished(float stop_value);
  ShowEffect CurrentEffect() const;

  HWND window_;
  host::WindowSceneHost& host_;
  LauncherState& state_;
  DisplayModes& modes_;
  PageEffects& pages_;
  TrayIconVisibility& tray_;
  HideResets& resets_;
  LauncherControl& launcher_;
  TXTimer tmrshow_;
  TXTimer tmStartAni_;
  TXTimer tmshowmm_;
};

}  // namespace nimbril
