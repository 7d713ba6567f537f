#pragma once
// The launcher's global gestures as one set of steps (desktop double-click, hot
// corner, F12, Ctrl twice, Alt twice, the middle button), each fed the state it
// needs by the 50 ms poll or at once by an input event. Which gestures act comes
// from the settings; what they do is toggling the launcher.
#include "activation/gesture_detectors.h"

namespace nimbril {

// The window timers of the double gestures and the corner dwell timer.
enum class GestureTimer { DoubleCtrl, DoubleAlt, DoubleMiddle, DesktopDoubleClick, CornerDwell };

class GestureTimers {
 public:
  virtual ~GestureTimers() = default;
  // Enabling a running timer keeps its countdown.
  virtual void Enable(GestureTimer timer) = 0;
  virtual void Disable(GestureTimer timer) = 0;

 protected:
  GestureTimers() = default;
  GestureTimers(const GestureTimers&) = default;
  GestureTimers& operator=(const GestureTimers&) = default;
};

class GestureToggle {
 public:
  virtual ~GestureToggle() = default;
  virtual void ToggleLauncher() = 0;

 protected:
  GestureToggle() = default;
  GestureToggle(const GestureToggle&) = default;
  GestureToggle& operator=(const GestureToggle&) = default;
};

struct GestureSettings {
  bool desktop_double_click = true;  // DblClickShowHideVTN
  int hot_corner = 3;                // HotScreenCorner
  bool f12 = true;                   // EnableHotkey_F12
  bool double_ctrl = false;          // EnableHotkey_DoubleClickCtrl
  bool double_alt = false;           // EnableHotkey_DoubleClickAlt
  bool middle = false;               // EnableHotkey_MouseMiddleButton
  bool double_middle = false;        // EnableHotkey_DoubleMouseMidBtn

  bool AnyKeyGesture() const { return f12 || double_ctrl || double_alt; }
  bool AnyButtonGesture() const { return desktop_double_click || middle || double_middle; }
};

class ActivationGestures {
 public:
  ActivationGestures(GestureTimers& timers, GestureToggle& toggle) : timers_(timers), toggle_(toggle) {}
  ActivationGestures(const ActivationGestures&) = delete;
  ActivationGestures& operator=(const ActivationGestures&) = delete;

  void SetSettings(const GestureSettings& settings) { settings_ = settings; }
  const GestureSettings& Settings() const { return settings_; }

  // Step 1: press_seen = the left button is held on the empty desktop.
  void StepDesktopDoubleClick(bool press_seen);
  // Step 2: the caller asks only while a corner is chosen and the launcher is not closing.
  void StepCorner(bool in_corner);
  // Step 3: nothing is judged while Ctrl, Shift or Alt is held.
  void StepF12(bool f12_held, bool modifier_held);
  // Step 4: other_input as DoublePressDetector::Sample takes it.
  void StepDoubleCtrl(bool held, bool other_input);
  void StepDoubleAlt(bool held, bool other_input);
  // Step 5: the single middle button, or the double one only while single is off.
  void StepMiddle(bool held);

  // A window timer fired (it has disabled itself): its detector starts counting anew.
  void WindowExpired(GestureTimer timer);
  // The dwell timer fired; target_ok: a foreground window exists or the pointer is
  // over the desktop's view. The corner fires no more until the pointer left it.
  void CornerDwellElapsed(bool target_ok);

  const DoublePressDetector& Detector(GestureTimer timer) const;
  int CornerTag() const { return corner_.Tag(); }

 private:
  void Feed(DoublePressDetector& detector, GestureTimer timer, bool held, bool other_input);
  DoublePressDetector& MutableDetector(GestureTimer timer);

  GestureTimers& timers_;
  GestureToggle& toggle_;
  GestureSettings settings_;
  DoublePressDetector ctrl_{/*lone_taps_only=*/true};
  DoublePressDetector alt_{/*lone_taps_only=*/true};
  DoublePressDetector middle_double_;
  DoublePressDetector desktop_;
  PressLatch f12_;
  PressLatch middle_;
  CornerDwell corner_;
};

}  // namespace nimbril
