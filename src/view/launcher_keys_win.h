#pragma once
// The launcher's keys and wheel: a key goes to the focused scene node first (the
// search box edits with the arrows); what it leaves alone, and every wheel turn,
// goes through the navigation table in the launcher's real state.
#include <windows.h>

#include "view/navigation_actions.h"
#include "view/navigation_keys.h"

namespace nimbril {

class LauncherGrid;
namespace host {
class WindowSceneHost;
}

class LauncherKeys {
 public:
  LauncherKeys(host::WindowSceneHost& host, LauncherGrid& grid, NavigationActions& actions);
  LauncherKeys(const LauncherKeys&) = delete;
  LauncherKeys& operator=(const LauncherKeys&) = delete;

  // WM_KEYDOWN and WM_MOUSEWHEEL; true when the message was taken (*result is 0).
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // What the table needs to know now: the search, the dialogs, desk mode.
  NavState CurrentState();
  // A key or wheel turn aimed at another window of the program: the table alone.
  void OnOtherWindowInput(UINT msg, WPARAM wp);

 private:
  void OnKey(WPARAM key);
  bool OnWheel(WPARAM wp);

  host::WindowSceneHost& host_;
  LauncherGrid& grid_;
  NavigationActions& actions_;
  WheelSteps wheel_;
};

}  // namespace nimbril
