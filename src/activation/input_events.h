#pragma once
// What the input hook tells the window thread: a watched key or button changed, with
// the modifiers held at that moment and, for a Ctrl or Alt release, whether anything
// else went down while it was held. Packed into one integer to travel in a posted
// message.
#include <cstdint>
#include <optional>

namespace nimbril {

enum class WatchedInput : std::uint8_t { F12, Ctrl, Alt, Shift, Middle, Left };
inline constexpr int kWatchedInputCount = 6;

struct InputEvent {
  WatchedInput input = WatchedInput::F12;
  bool down = false;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool other_input = false;
  bool operator==(const InputEvent&) const = default;
};

std::uint32_t PackInputEvent(const InputEvent& event);
std::optional<InputEvent> UnpackInputEvent(std::uint32_t packed);

// Virtual key codes the filter needs (the system's values).
namespace vk {
inline constexpr unsigned kShift = 0x10, kControl = 0x11, kMenu = 0x12;
inline constexpr unsigned kF12 = 0x7B;
inline constexpr unsigned kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3;
inline constexpr unsigned kLMenu = 0xA4, kRMenu = 0xA5;
}  // namespace vk

enum class MouseButton { Left, Middle, Right, X };

// Turns the raw stream the low-level hooks see into events for the watched keys and
// buttons. It allocates nothing and never blocks: it runs inside the hook.
// Auto-repeat posts nothing.
class InputEventFilter {
 public:
  // Starting state, e.g. the keys held when the hook is installed.
  void Reset();
  // Seeds what is held when the hook starts (read outside the hook).
  void SetHeld(unsigned virtual_key, bool held);
  void SetHeld(MouseButton button, bool held);
  std::optional<InputEvent> OnKey(unsigned virtual_key, bool down);
  std::optional<InputEvent> OnButton(MouseButton button, bool down);

 private:
  enum class Family { None, Ctrl, Alt, Shift };
  static Family FamilyOf(unsigned virtual_key);
  bool FamilyHeld(Family family) const;
  InputEvent Make(WatchedInput input, bool down) const;
  // Something other than the family went down: Ctrl and Alt taps are no lone taps.
  void MarkOtherInput(Family except);

  bool held_[256] = {};
  bool middle_ = false;
  bool left_ = false;
  bool ctrl_other_ = false;
  bool alt_other_ = false;
};

// The hook's last word on each watched input, against which the poll checks the hook
// is still alive: the system drops a hook that overruns its time limit, silently.
class HookReports {
 public:
  // A poll sample that disagrees with a report older than this counts as a miss.
  static constexpr double kReportLagMs = 100;
  static constexpr int kMissesBeforeReinstall = 2;

  // The hook covers the input from now on, starting from the given state.
  void Cover(WatchedInput input, bool state, double now_ms);
  void Uncover(WatchedInput input);
  bool Covered(WatchedInput input) const;
  void Report(WatchedInput input, bool down, double now_ms);

  struct Verdict {
    bool state = false;      // what the gesture steps take as the input's state
    bool from_poll = false;  // the poll's own reading (no hook, or the hook missed it)
    bool reinstall = false;  // the hook missed changes twice: install it again
  };
  Verdict Poll(WatchedInput input, bool polled, double now_ms);

 private:
  struct Entry {
    bool covered = false;
    bool state = false;
    double at_ms = 0;
    int misses = 0;
  };
  Entry entries_[kWatchedInputCount];
};

}  // namespace nimbril
