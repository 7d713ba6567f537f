/*
 * Turns a key or a wheel turn, judged by the launcher's state, into one NavCommand that the caller
 * carries out. Keys and wheel share PageMove, which drops page turns while the options show; an
 * empty command means that nothing happens. WheelSteps carries an unfinished turn from one delta
 * to the next.
 */
#include "view/navigation_keys.h"

namespace nimbril {

namespace {

NavCommand PageMove(NavAction move, const NavState& state) {
  if (state.options_showing) return {};
  return {move, 0};
}

// The order decides what one Esc takes away: the options first, then the search, then the launcher
// itself, which stays in desk mode.
NavCommand Escape(const NavState& state) {
  if (state.options_showing) return {NavAction::CloseOptions, 0};
  if (SearchActive(state)) return {NavAction::ClearSearch, 0};
  if (!state.desk_mode) return {NavAction::HideLauncher, 0};
  return {};
}

}  // namespace

NavCommand MapNavigationKey(NavKey key, bool ctrl, bool shift, const NavState& state) {
  if (state.shortcut_dialog_open) return {};
  // Esc is the way out of the search panel, so it works while the panel shows.
  if (key == NavKey::Escape) return Escape(state);
  if (SearchActive(state)) return {};
  switch (key) {
    case NavKey::Left:
      if (ctrl) return {NavAction::ChangePageMargin, -2};
      return PageMove(NavAction::PreviousPage, state);
    case NavKey::Right:
      if (ctrl) return {NavAction::ChangePageMargin, 2};
      return PageMove(NavAction::NextPage, state);
    case NavKey::Up:
      if (ctrl && shift) return {NavAction::ChangeIconSize, 2};
      if (ctrl) return {NavAction::ChangeIconVertSpace, -1};
      return PageMove(NavAction::PreviousPage, state);
    case NavKey::Down:
      if (ctrl && shift) return {NavAction::ChangeIconSize, -2};
      if (ctrl) return {NavAction::ChangeIconVertSpace, 1};
      return PageMove(NavAction::NextPage, state);
    case NavKey::F3:
      return {NavAction::ToggleEditMode, 0};
    default:
      return {};
  }
}

NavCommand MapWheel(int delta, bool ctrl, const NavState& state) {
  if (SearchActive(state) || delta == 0) return {};
  if (delta < 0) {
    if (ctrl) return {NavAction::ChangeIconSize, -2};
    return PageMove(NavAction::NextPage, state);
  }
  if (ctrl) return {NavAction::ChangeIconSize, 2};
  return PageMove(NavAction::PreviousPage, state);
}

int WheelSteps::Add(int delta) {
  // After 90 a delta of -120 counts in full and gives -1; with the 90 kept, the sum of -30 would
  // give nothing.
  if ((delta > 0 && sum_ < 0) || (delta < 0 && sum_ > 0)) sum_ = 0;
  sum_ += delta;
  const int steps = sum_ / kNotch;  // truncates towards zero in both directions
  // Keeps the rest for the next call: a sum of 250 gives 2 steps and leaves 10.
  sum_ -= steps * kNotch;
  return steps;
}

}  // namespace nimbril
