#pragma once
// The ways the launcher window sits on the screen: full screen or the work area,
// desk mode (owned by the desktop, kept under every other window), window mode (a
// small ordinary window at half scale), and real-time rendering with its frame rate.
#include <windows.h>

#include "toolkit/timer.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"

namespace nimbril {

class LauncherView;

class DisplayModes {
 public:
  static constexpr std::uint32_t kFrameRateTextMs = 300;
  static constexpr std::uint32_t kDeskResinkMs = 150;
  static constexpr float kFrameRateTextLeftPx = 8;
  static constexpr float kFrameRateTextWidthPx = 200;

  DisplayModes(HWND window, LauncherView& view, LauncherState& state, LauncherControl& launcher);
  DisplayModes(const DisplayModes&) = delete;
  DisplayModes& operator=(const DisplayModes&) = delete;

  // Form creation: the desk-mode owner as the settings say.
  void ApplyAtCreation();

  void SetDeskMode(bool on);
  void SetWindowMode(bool on);
  void SetFullScreenMode(bool on);
  void SetRealTimeMode(bool on);

  // Topmost, at the bottom in desk mode, or an ordinary window in window mode.
  void PlaceInZOrder();
  // WM_WINDOWPOSCHANGING: in desk mode nobody but us changes the z-order.
  void FilterPositionChange(WINDOWPOS& pos) const;
  // WM_WINDOWPOSCHANGED and WM_ACTIVATE: whether a desk-mode window was lifted by
  // someone else (activation can raise it without asking) and must sink back.
  bool LiftedInDeskMode(const WINDOWPOS* changed) const;
  // Back under the other windows now, and once more a moment later: some systems
  // raise an activated window after the fact without asking it.
  void KeepUnderOthers();
  // A display change settled: the geometry of the mode again.
  void Relayout();

 private:
  void ApplyOwner();
  void ApplyWindowModePlacement();
  void UpdateFrameRateText();

  HWND window_;
  LauncherView& view_;
  LauncherState& state_;
  LauncherControl& launcher_;
  bool placing_ = false;  // our own z-order changes pass the desk-mode filter
  TXTimer tmfps_;
  TXTimer desk_resink_;
};

}  // namespace nimbril
