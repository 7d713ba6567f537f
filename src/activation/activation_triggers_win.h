#pragma once
// Calling the launcher from anywhere: F12, Ctrl or Alt twice, the middle button, a
// double-click on the empty desktop or on the background in desk mode, resting the
// pointer in a screen corner, and the user's own hotkey. Input hooks on their own
// thread report the watched keys at once; the 50 ms poll (`tmrh`) is the safety net
// and watches the corner. Every gesture toggles the launcher.
#include <windows.h>

#include "activation/activation_gestures.h"
#include "activation/custom_hotkey_win.h"
#include "activation/input_events.h"
#include "activation/input_hook_thread_win.h"
#include "activation/options_dialog_query.h"
#include "toolkit/timer.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"

namespace nimbril {

namespace scene {
class Node;
}

// Posted by the input hook to the launcher window; wParam is the packed InputEvent.
inline constexpr UINT kMsgActivationInput = WM_APP + 0x410;

class ActivationTriggers final : private GestureTimers, private GestureToggle {
 public:
  static constexpr UINT_PTR kPollTimerId = 0x7472;  // tmrh, a plain timer of the window
  static constexpr UINT kPollIntervalMs = 50;
  static constexpr std::uint32_t kDoubleMiddleWindowMs = 500;
  static constexpr std::uint32_t kDesktopDoubleClickWindowMs = 400;

  // `window` receives the poll's ticks, the hotkey and the hooks' events; a
  // double-click on `pages_container` toggles in desk mode.
  ActivationTriggers(HWND window, const LauncherState& state, LauncherControl& launcher,
                     const OptionsDialogQuery& options, scene::Node& pages_container);
  ~ActivationTriggers() override;
  ActivationTriggers(const ActivationTriggers&) = delete;
  ActivationTriggers& operator=(const ActivationTriggers&) = delete;

  // Takes the gestures, the hotkey and the hooks from the settings and starts the
  // poll; at creation and whenever the options change.
  void ApplyActivationSettings();
  // The poll's tick, WM_HOTKEY and the hooks' events; true when the message was ours.
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The program ends: no poll, no hook, no hotkey from here on.
  void Stop() noexcept;

  const CustomHotkey& HotKeyManager1() const { return hotkey_; }
  InputHookThread& Hooks() { return hooks_; }
  const ActivationGestures& Gestures() const { return gestures_; }

 private:
  struct PolledInputs;

  // GestureTimers, GestureToggle.
  void Enable(GestureTimer timer) override;
  void Disable(GestureTimer timer) override;
  void ToggleLauncher() override { launcher_.ToggleLauncher(); }

  void tmrhTimer();
  void OnInputEvent(const InputEvent& event);
  void HotKeyManager1HotKey();
  void tmCorTimer();
  void bgDblClick();
  // The desktop double-click's press: the left button is held on the empty desktop.
  bool DesktopPressSeen(bool left_held) const;
  bool PointerInHotCorner();
  void CoverHookedInputs();
  TXTimer& TimerFor(GestureTimer timer);
  void SetUpWindowTimer(TXTimer& timer, const wchar_t* name, std::uint32_t interval_ms, GestureTimer which);

  HWND window_;
  const LauncherState& state_;
  LauncherControl& launcher_;
  const OptionsDialogQuery& options_;
  ActivationGestures gestures_{*this, *this};
  HookReports reports_;
  InputHookThread hooks_;
  CustomHotkey hotkey_;
  bool hotkey_held_ = false;  // the last WM_HOTKEY's key is still down
  bool polling_ = false;
  int monitor_age_ticks_ = 0;
  MonitorBox monitor_;
  TXTimer tmDbctrl_;
  TXTimer tmDbAlt_;
  TXTimer tmDbMouseMidBtn_;
  TXTimer tmrDbLMouseBtn_;
  TXTimer tmCor_;
};

}  // namespace nimbril
