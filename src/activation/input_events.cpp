/*
 * Reduces raw key and button transitions to changes of the watched inputs, carries each as one
 * integer, and checks the hook's reports against polling. InputEventFilter remembers what is held,
 * so it has to be seeded before its first event and fed the later ones in order. HookReports keeps
 * the last reported state per input, and Poll decides whether that report or the polled reading
 * counts.
 */
#include "activation/input_events.h"

namespace nimbril {

namespace {
constexpr std::uint32_t kDown = 1u << 8, kCtrl = 1u << 9, kShift = 1u << 10, kAlt = 1u << 11,
                        kOther = 1u << 12, kValid = 1u << 15;
}  // namespace

std::uint32_t PackInputEvent(const InputEvent& e) {
  // The input fills the low byte and the flags start at bit 8: F12 pressed with Ctrl held packs to
  // 0x8300. kValid makes even a default event nonzero, so a plain 0 can be told apart.
  std::uint32_t packed = static_cast<std::uint32_t>(e.input) | kValid;
  if (e.down) packed |= kDown;
  if (e.ctrl) packed |= kCtrl;
  if (e.shift) packed |= kShift;
  if (e.alt) packed |= kAlt;
  if (e.other_input) packed |= kOther;
  return packed;
}

std::optional<InputEvent> UnpackInputEvent(std::uint32_t packed) {
  const std::uint32_t input = packed & 0xFFu;
  // The range check comes before the cast because the input later serves as an index into the six
  // entries of HookReports.
  if (!(packed & kValid) || input >= static_cast<std::uint32_t>(kWatchedInputCount) || (packed >> 16) != 0) {
    return std::nullopt;
  }
  InputEvent e;
  e.input = static_cast<WatchedInput>(input);
  e.down = (packed & kDown) != 0;
  e.ctrl = (packed & kCtrl) != 0;
  e.shift = (packed & kShift) != 0;
  e.alt = (packed & kAlt) != 0;
  e.other_input = (packed & kOther) != 0;
  return e;
}

void InputEventFilter::Reset() { *this = InputEventFilter{}; }

void InputEventFilter::SetHeld(unsigned key, bool held) {
  if (key < 256) held_[key] = held;
}

void InputEventFilter::SetHeld(MouseButton button, bool held) {
  if (button == MouseButton::Left) left_ = held;
  if (button == MouseButton::Middle) middle_ = held;
}

InputEventFilter::Family InputEventFilter::FamilyOf(unsigned key) {
  switch (key) {
    case vk::kControl: case vk::kLControl: case vk::kRControl: return Family::Ctrl;
    case vk::kMenu: case vk::kLMenu: case vk::kRMenu: return Family::Alt;
    case vk::kShift: case vk::kLShift: case vk::kRShift: return Family::Shift;
    default: return Family::None;
  }
}

bool InputEventFilter::FamilyHeld(Family family) const {
  switch (family) {
    case Family::Ctrl: return held_[vk::kControl] || held_[vk::kLControl] || held_[vk::kRControl];
    case Family::Alt: return held_[vk::kMenu] || held_[vk::kLMenu] || held_[vk::kRMenu];
    case Family::Shift: return held_[vk::kShift] || held_[vk::kLShift] || held_[vk::kRShift];
    default: return false;
  }
}

// The callers update the held state first, so a Ctrl press carries ctrl true and the release of
// the last Ctrl key carries it false.
InputEvent InputEventFilter::Make(WatchedInput input, bool down) const {
  InputEvent e;
  e.input = input;
  e.down = down;
  e.ctrl = FamilyHeld(Family::Ctrl);
  e.shift = FamilyHeld(Family::Shift);
  e.alt = FamilyHeld(Family::Alt);
  return e;
}

void InputEventFilter::MarkOtherInput(Family except) {
  if (except != Family::Ctrl && FamilyHeld(Family::Ctrl)) ctrl_other_ = true;
  if (except != Family::Alt && FamilyHeld(Family::Alt)) alt_other_ = true;
}

std::optional<InputEvent> InputEventFilter::OnKey(unsigned key, bool down) {
  if (key >= 256) return std::nullopt;
  if (held_[key] == down) return std::nullopt;  // auto-repeat, or a release we never saw pressed
  const Family family = FamilyOf(key);
  // Read before held_ changes, for the comparison further down that passes only a family's first
  // press and last release. With left Ctrl held, pressing or releasing right Ctrl gives no event.
  const bool family_was_held = FamilyHeld(family);
  bool other_before = false;
  if (down) {
    // Anything already held makes a Ctrl or Alt press no lone tap (Shift+Ctrl).
    for (unsigned k = 0; k < 256 && !other_before; ++k) {
      other_before = held_[k] && FamilyOf(k) != family;
    }
    other_before = other_before || middle_ || left_;
    MarkOtherInput(family);
  }
  held_[key] = down;
  if (key == vk::kF12) return Make(WatchedInput::F12, down);
  if (family == Family::None || family_was_held == FamilyHeld(family)) return std::nullopt;
  InputEvent e;
  switch (family) {
    case Family::Ctrl:
      e = Make(WatchedInput::Ctrl, down);
      // The mark is set by the first press, may be raised by MarkOtherInput during the hold, and
      // leaves with the release before it is cleared. Ctrl down, Z down, Z up, Ctrl up ends with
      // other_input true.
      if (down) ctrl_other_ = other_before;
      e.other_input = ctrl_other_;
      if (!down) ctrl_other_ = false;
      break;
    case Family::Alt:
      e = Make(WatchedInput::Alt, down);
      if (down) alt_other_ = other_before;
      e.other_input = alt_other_;
      if (!down) alt_other_ = false;
      break;
    default:
      e = Make(WatchedInput::Shift, down);
      break;
  }
  return e;
}

std::optional<InputEvent> InputEventFilter::OnButton(MouseButton button, bool down) {
  // Done before the button is identified, so right and X presses also spoil a Ctrl or Alt tap
  // although they yield no event.
  if (down) MarkOtherInput(Family::None);
  bool* state = nullptr;
  WatchedInput input = WatchedInput::Left;
  if (button == MouseButton::Left) {
    state = &left_;
  } else if (button == MouseButton::Middle) {
    state = &middle_;
    input = WatchedInput::Middle;
  } else {
    return std::nullopt;
  }
  if (*state == down) return std::nullopt;
  *state = down;
  return Make(input, down);
}

void HookReports::Cover(WatchedInput input, bool state, double now_ms) {
  entries_[static_cast<int>(input)] = Entry{true, state, now_ms, 0};
}

void HookReports::Uncover(WatchedInput input) { entries_[static_cast<int>(input)] = Entry{}; }

bool HookReports::Covered(WatchedInput input) const { return entries_[static_cast<int>(input)].covered; }

void HookReports::Report(WatchedInput input, bool down, double now_ms) {
  Entry& e = entries_[static_cast<int>(input)];
  e.state = down;
  e.at_ms = now_ms;
  e.misses = 0;  // the hook is alive
}

HookReports::Verdict HookReports::Poll(WatchedInput input, bool polled, double now_ms) {
  Entry& e = entries_[static_cast<int>(input)];
  if (!e.covered) return {polled, true, false};
  // A fresh report wins: the key state the poll reads may lag the hook's events.
  if (polled == e.state || now_ms - e.at_ms <= kReportLagMs) return {e.state, false, false};
  Verdict v{polled, true, false};
  // After a report of up at 1000 ms, a poll reading down at 1100 still returns up; at 1101 it
  // returns down and is the first miss, and the next such poll asks for a reinstall. Clearing the
  // count spaces out repeated requests.
  if (++e.misses >= kMissesBeforeReinstall) {
    e.misses = 0;
    v.reinstall = true;
  }
  return v;
}

}  // namespace nimbril
