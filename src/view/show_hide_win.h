#pragma once
// Showing and hiding the launcher: the toggle every trigger calls, the show
// preparation (`FormShow`), the appear effect after the window became visible
// (`tmrshow` → ShowAnimated), the disappear effect (HideAnimated), and the return of
// the neighbour pages after an appear (`startAniFinish` → `tmStartAni`).
#include <windows.h>

#include <functional>

#include "toolkit/timer.h"
#include "view/launcher_state.h"
#include "view/show_hide_rules.h"

namespace nimbril {

class LauncherView;
class DisplayModes;
namespace scene {
class Node;
}

class ShowHide {
 public:
  static constexpr std::uint32_t kShowDelayMs = 1;  // tmrshow
  static constexpr std::uint32_t kNeighbourPagesDelayMs = 100;  // tmStartAni
  static constexpr float kAppearFromZ = 140;
  static constexpr float kDisappearToZ = 120;

  ShowHide(HWND window, LauncherView& view, LauncherState& state, DisplayModes& modes);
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
  // A page's Z animation ended at `stop_value`.
  void OnPageZFinished(float stop_value);

  // Hooks of the parts that share the launcher.
  std::function<void(bool)> animation_guard;  // tmaj: on while an effect runs
  std::function<void()> show_tray_icon;
  std::function<void()> before_hide;          // edit mode, drag icon
  std::function<void(bool on_page)> place_search_box;
  std::function<void()> after_hide;           // FormHide's resets
  std::function<scene::Node*()> search_panel;  // the visible search panel, or null

 private:
  // FormShow: z-order, foreground, and the page put where the appear effect starts.
  void FormShow();
  void OnShowTimer();
  void RunSceneAppear(ShowEffect effect);
  void RunWindowFadeIn();
  void RunSceneDisappear(ShowEffect effect);
  void RunWindowFadeOut();
  scene::Node* CurrentPage() const;
  bool AnimatePageZ(float from, float to, double seconds);
  void Guard(bool on);
  ShowEffect CurrentEffect() const;

  HWND window_;
  LauncherView& view_;
  LauncherState& state_;
  DisplayModes& modes_;
  TXTimer tmrshow_;
  TXTimer tmStartAni_;
};

}  // namespace nimbril
