/*
 * Follows an input from raw key and button changes to the state a poll accepts. InputEventFilter
 * turns the changes into events that carry the held modifiers, packing carries an event through an
 * integer, and HookReports weighs reported states against polled ones. Each test builds its own
 * objects, but filters and reports remember earlier calls, so the order of steps within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "activation/input_events.h"

namespace nimbril {
namespace {

constexpr unsigned kZ = 'Z', kTab = 0x09;

TEST(ActivationInputEvents, PackedEventsTravelWhole) {
  for (int input = 0; input < kWatchedInputCount; ++input) {
    for (int bits = 0; bits < 32; ++bits) {
      // The low five bits of the counter are the five flags, so 19 (binary 10011) sets down, ctrl
      // and other_input. Running 0 to 31 covers each combination for each input.
      InputEvent e;
      e.input = static_cast<WatchedInput>(input);
      e.down = bits & 1;
      e.ctrl = bits & 2;
      e.shift = bits & 4;
      e.alt = bits & 8;
      e.other_input = bits & 16;
      EXPECT_EQ(UnpackInputEvent(PackInputEvent(e)), e);
    }
  }
  // Zero must stay free to mean "no event", so even input 0 with all its flags clear has to pack
  // to something else.
  EXPECT_FALSE(UnpackInputEvent(0));
  EXPECT_FALSE(UnpackInputEvent(0x8000u | 6u));         // no such input
  EXPECT_FALSE(UnpackInputEvent(0x18000u));             // stray high bits
}

TEST(ActivationInputEvents, FilterPostsChangesOfWatchedKeysOnly) {
  InputEventFilter f;
  // An unwatched key yields no event, neither for its press nor for its release.
  EXPECT_FALSE(f.OnKey('A', true));
  EXPECT_FALSE(f.OnKey('A', false));
  auto down = f.OnKey(vk::kF12, true);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->input, WatchedInput::F12);
  EXPECT_TRUE(down->down);
  EXPECT_FALSE(f.OnKey(vk::kF12, true));  // auto-repeat posts nothing
  auto up = f.OnKey(vk::kF12, false);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->down);
  EXPECT_FALSE(f.OnKey(vk::kF12, false));  // a release never seen pressed
}

TEST(ActivationInputEvents, F12CarriesTheModifiersHeld) {
  InputEventFilter f;
  ASSERT_TRUE(f.OnKey(vk::kRControl, true));
  auto e = f.OnKey(vk::kF12, true);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->ctrl);
  EXPECT_FALSE(e->shift);
  EXPECT_FALSE(e->alt);
  // Both releases are needed before the second half: a still held F12 would make the next press an
  // auto-repeat, and a still held Ctrl would show up in its event.
  f.OnKey(vk::kF12, false);
  f.OnKey(vk::kRControl, false);
  f.OnKey(vk::kLShift, true);
  e = f.OnKey(vk::kF12, true);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->shift);
  EXPECT_FALSE(e->ctrl);
}

TEST(ActivationInputEvents, CtrlReleaseSaysWhetherItWasALoneTap) {
  struct Step {
    bool key;  // key or button
    unsigned code;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool other_at_release;
  };
  const unsigned lctrl = vk::kLControl, rctrl = vk::kRControl;
  // Any other key or button marks the release, even a Shift that went down before Ctrl. The two
  // Ctrl keys act as one input: four raw changes give two events, and neither key counts as other
  // input for its twin.
  const Case cases[] = {
      {"lone tap", {{true, lctrl, true}, {true, lctrl, false}}, false},
      {"Ctrl+Z", {{true, lctrl, true}, {true, kZ, true}, {true, kZ, false}, {true, lctrl, false}}, true},
      {"Shift then Ctrl", {{true, vk::kLShift, true}, {true, lctrl, true}, {true, lctrl, false}}, true},
      {"Ctrl+click", {{true, lctrl, true}, {false, 0, true}, {false, 0, false}, {true, lctrl, false}}, true},
      {"both Ctrl keys", {{true, lctrl, true}, {true, rctrl, true}, {true, lctrl, false}, {true, rctrl, false}}, false},
  };
  for (const Case& c : cases) {
    InputEventFilter f;
    std::vector<InputEvent> ctrl_events;
    for (const Step& s : c.steps) {
      // A button step is sent as the left button, so its code of 0 is not used.
      auto e = s.key ? f.OnKey(s.code, s.down) : f.OnButton(MouseButton::Left, s.down);
      if (e && e->input == WatchedInput::Ctrl) ctrl_events.push_back(*e);
    }
    ASSERT_EQ(ctrl_events.size(), 2u) << c.name;  // one press and one release of the pair
    EXPECT_TRUE(ctrl_events[0].down) << c.name;
    EXPECT_FALSE(ctrl_events[1].down) << c.name;
    EXPECT_EQ(ctrl_events[1].other_input, c.other_at_release) << c.name;
  }
}

TEST(ActivationInputEvents, AltTabIsNoLoneTapAndTheNextTapIs) {
  InputEventFilter f;
  f.OnKey(vk::kLMenu, true);
  f.OnKey(kTab, true);
  f.OnKey(kTab, false);
  auto release = f.OnKey(vk::kLMenu, false);
  ASSERT_TRUE(release);
  EXPECT_TRUE(release->other_input);
  // The same filter goes on, which shows that the mark left by Tab does not outlast the Alt press
  // it belonged to.
  f.OnKey(vk::kLMenu, true);
  release = f.OnKey(vk::kLMenu, false);
  ASSERT_TRUE(release);
  EXPECT_FALSE(release->other_input);
}

TEST(ActivationInputEvents, ButtonsPostTheirChangesAndSeededStateIsUnderstood) {
  InputEventFilter f;
  // Seeding stands in for a press the filter never saw; without it the release would post nothing.
  f.SetHeld(MouseButton::Middle, true);
  auto up = f.OnButton(MouseButton::Middle, false);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->input, WatchedInput::Middle);
  EXPECT_FALSE(up->down);
  EXPECT_FALSE(f.OnButton(MouseButton::Right, true));
  f.SetHeld(vk::kLControl, true);
  auto ctrl_up = f.OnKey(vk::kLControl, false);
  ASSERT_TRUE(ctrl_up);
  EXPECT_FALSE(ctrl_up->down);
}

TEST(ActivationHookReports, FreshReportsWinAndMissesReinstall) {
  // The last argument of each call is the time, so the test plays out seconds without waiting.
  HookReports r;
  // Not covered: the poll's own reading.
  auto v = r.Poll(WatchedInput::F12, true, 0);
  EXPECT_TRUE(v.state);
  EXPECT_TRUE(v.from_poll);

  r.Cover(WatchedInput::F12, false, 0);
  r.Report(WatchedInput::F12, true, 1000);
  // The key state lags the hook: a fresh report wins and nothing is missed.
  v = r.Poll(WatchedInput::F12, false, 1010);
  // The report is only 10 old here, so it beats a reading that disagrees.
  EXPECT_TRUE(v.state);
  EXPECT_FALSE(v.from_poll);
  EXPECT_FALSE(v.reinstall);
  // Agreeing readings take the report.
  v = r.Poll(WatchedInput::F12, true, 5000);
  EXPECT_TRUE(v.state);
  EXPECT_FALSE(v.reinstall);

  // The hook went quiet: the poll's reading counts, and the second miss reinstalls.
  r.Report(WatchedInput::F12, false, 6000);
  v = r.Poll(WatchedInput::F12, true, 7000);
  // Now the report is 1000 old and still disagrees, so the reading wins and this counts as the
  // first miss.
  EXPECT_TRUE(v.state);
  EXPECT_TRUE(v.from_poll);
  EXPECT_FALSE(v.reinstall);
  v = r.Poll(WatchedInput::F12, false, 7050);  // a short tap: agrees again
  // Agreement does not clear that miss, or the one at 8000 would not be the second.
  EXPECT_FALSE(v.reinstall);
  v = r.Poll(WatchedInput::F12, true, 8000);  // the next tap the hook missed too
  EXPECT_TRUE(v.reinstall);

  // A report in between shows the hook alive: the count starts again.
  r.Report(WatchedInput::F12, false, 9000);
  v = r.Poll(WatchedInput::F12, true, 9500);
  EXPECT_FALSE(v.reinstall);
  // With a report before each of them, the disagreements at 9500 and 9800 do not add up to a
  // reinstall.
  r.Report(WatchedInput::F12, false, 9600);
  v = r.Poll(WatchedInput::F12, true, 9800);
  EXPECT_FALSE(v.reinstall);
}

}  // namespace
}  // namespace nimbril
