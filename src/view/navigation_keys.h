#pragma once
// The launcher's keyboard and wheel table: what a key or a wheel turn does in the
// state the launcher is in. The form carries the action out. A focused text box
// sees its keys first; the table gets only those it left alone.
namespace nimbril {

enum class NavKey { Left, Right, Up, Down, F3, Escape, Other };

enum class NavAction {
  None,
  PreviousPage,
  NextPage,
  ChangePageMargin,     // by delta
  ChangeIconSize,       // by delta
  ChangeIconVertSpace,  // by delta
  ToggleEditMode,
  CloseOptions,
  ClearSearch,
  HideLauncher,
};

struct NavState {
  bool search_visible = false;  // the result panel shows
  bool search_text = false;     // the search box holds text (typed, or left from before)
  bool options_showing = false;
  bool shortcut_dialog_open = false;
  bool desk_mode = false;
};

struct NavCommand {
  NavAction action = NavAction::None;
  int delta = 0;
  bool operator==(const NavCommand&) const = default;
};

// While a search is under way the keys and the wheel belong to it.
inline bool SearchActive(const NavState& state) { return state.search_visible || state.search_text; }

NavCommand MapNavigationKey(NavKey key, bool ctrl, bool shift, const NavState& state);
// delta as the system gives it: positive away from the user.
NavCommand MapWheel(int delta, bool ctrl, const NavState& state);

// Turns wheel deltas into whole notches: touchpads send many small deltas, and one
// page or size step is 120 in one direction. A turn the other way starts afresh.
class WheelSteps {
 public:
  static constexpr int kNotch = 120;
  // Signed number of notches completed by this delta (negative towards the user).
  int Add(int delta);

 private:
  int sum_ = 0;
};

}  // namespace nimbril
