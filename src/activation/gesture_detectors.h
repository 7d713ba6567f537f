#pragma once
// Edge detectors behind the launcher's global gestures. They are fed samples (the
// key held or not) and timer expiries; they never read a clock or the key state, so
// the poll, the input hook and the tests drive them alike.
namespace nimbril {

// Two presses of one key or button within a window timer: Down is true while the
// key is held, Count the presses since the window timer last started or fired.
class DoublePressDetector {
 public:
  struct Step {
    bool start_window = false;  // enable the window timer (a running one keeps its countdown)
    bool fire = false;          // toggle the launcher
  };

  // lone_taps_only: a press during which anything else went down (Ctrl+Z, Alt+Tab)
  // is no tap, and starts the count again.
  explicit DoublePressDetector(bool lone_taps_only = false) : lone_taps_only_(lone_taps_only) {}

  // held: the key is down now; other_input: another key or button is down now, or
  // went down since this key was pressed.
  Step Sample(bool held, bool other_input = false);
  // The window timer fired (and disabled itself).
  void WindowExpired() { count_ = 0; }

  bool Down() const { return down_; }
  int Count() const { return count_; }

 private:
  bool lone_taps_only_;
  bool down_ = false;
  int count_ = 0;
  bool interrupted_ = false;
};

// Fires once per press: true while the key is held after it fired.
class PressLatch {
 public:
  // True when this sample fires.
  bool Sample(bool held);
  // The sample is not to be judged (a modifier is held): the latch keeps its value.
  bool Latched() const { return latched_; }

 private:
  bool latched_ = false;
};

// A monitor rectangle by its left, top, width and height.
struct MonitorBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

enum class HotCorner { None = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

// The 5-pixel box of the corner, edges included; false for no corner or an unknown value.
bool PointInHotCorner(int corner, const MonitorBox& monitor, int x, int y);

// Resting in the corner: the dwell timer starts on arrival, stops on leaving, and
// the corner fires once per visit (`Tag` of the dwell timer is 1 while inside).
class CornerDwell {
 public:
  enum class Step { None, StartTimer, StopTimer };
  Step Sample(bool in_corner);
  int Tag() const { return tag_; }

 private:
  int tag_ = 0;
};

}  // namespace nimbril
