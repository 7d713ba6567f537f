#pragma once
// The launcher form's run-time flags that showing, hiding and the display modes share.
namespace nimbril {

struct LauncherState {
  bool busy = false;         // an appear or disappear effect runs: further requests drop
  bool mode_switch = false;  // desk mode is being switched: no appear preparation
  bool window_mode = false;  // the launcher is a small ordinary window
  bool real_time = false;    // the scene renders continuously
  bool closing = false;      // the program is on its way out
};

}  // namespace nimbril
