/*
 * Drives property animations through a scene in hand-fed time steps and reads the node's
 * properties after each one. The tests cover timing (delay, reverse, loop, duration scale), the
 * ways an animation can end, and when the finish handler runs. Later ones deal with lifetime:
 * animations that discard themselves, replace one another, or go away with their node. Step takes
 * elapsed seconds, so the expected values follow from the running sum of the steps.
 */
#include "toolkit/scene/animation.h"

#include <cmath>

#include <gtest/gtest.h>

#include "scene/scene_test_support.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

// The base class holds the scene and is constructed first, so the node can be added in the
// initialiser list. The scene owns that node; the fixture keeps only a reference.
struct AnimFixture : SceneFixture {
  AnimFixture() : node(scene.Root().Add<Node>()) { node.SetSize(100, 100); }
  // Returns the animation configured but not started, so a test can still set delay, loop or
  // easing before calling Start.
  FloatAnimation& Make(const wchar_t* prop, float from, float to, double duration) {
    FloatAnimation& a = node.AddFloatAnimation(prop);
    a.start_value = from;
    a.stop_value = to;
    a.duration = duration;
    return a;
  }
  Node& node;
};

// The steps add up to 0.25, 0.75 and 1.25 s of a 1 s pass. The extra step afterwards shows that a
// finished animation does not report again.
TEST(FloatAnimation, LinearRunsFromStartToStopAndFinishesOnce) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Position.X", 0, 100, 1.0);
  int finished = 0;
  a.on_finish = [&](Animation&) { ++finished; };
  a.Start();
  f.Step(0.25);
  EXPECT_FLOAT_EQ(f.node.X(), 25);
  f.Step(0.5);
  EXPECT_FLOAT_EQ(f.node.X(), 75);
  EXPECT_EQ(finished, 0);
  f.Step(0.5);  // past the end: lands exactly on the stop value
  EXPECT_FLOAT_EQ(f.node.X(), 100);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(a.IsRunning());
  f.Step(1);
  EXPECT_EQ(finished, 1);
}

TEST(FloatAnimation, DelayLeavesThePropertyAloneUntilItEnds) {
  AnimFixture f;
  f.node.SetOpacity(0.3f);
  FloatAnimation& a = f.Make(L"Opacity", 0, 1, 1.0);
  a.delay = 0.5;
  a.Start();
  f.Step(0.4);
  EXPECT_FLOAT_EQ(f.node.Opacity(), 0.3f);
  f.Step(0.6);  // 0.5 s into the pass
  EXPECT_FLOAT_EQ(f.node.Opacity(), 0.5f);
}

// The -999 start value must be ignored. The pass picks up Z = 100 when the delay ends, not the 140
// present at Start, and half of the way from 100 to 0 is 50.
TEST(FloatAnimation, StartFromCurrentTakesTheValueWhenThePassBegins) {
  AnimFixture f;
  f.node.SetZ(140);
  FloatAnimation& a = f.Make(L"Position.Z", -999, 0, 0.2);
  a.start_from_current = true;
  a.delay = 0.1;
  a.Start();
  f.node.SetZ(100);  // changed during the delay: the pass starts from here
  f.Step(0.2);       // 0.1 s into a 0.2 s pass
  EXPECT_FLOAT_EQ(f.node.Z(), 50);
}

// The duration covers one direction only, so the whole run lasts 2 s. The steps reach 0.5, 1.5 and
// 2.1 s, and only the last one is past the end.
TEST(FloatAnimation, AutoReverseGoesThereAndBackThenFinishesAtTheStart) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Scale.X", 1, 2, 1.0);
  a.auto_reverse = true;
  bool finished = false;
  a.on_finish = [&](Animation&) { finished = true; };
  a.Start();
  f.Step(0.5);
  EXPECT_FLOAT_EQ(f.node.ScaleX(), 1.5f);
  f.Step(1.0);  // halfway back
  EXPECT_FLOAT_EQ(f.node.ScaleX(), 1.5f);
  EXPECT_FALSE(finished);
  f.Step(0.6);
  EXPECT_TRUE(finished);
  EXPECT_FLOAT_EQ(f.node.ScaleX(), 1.0f);
}

TEST(FloatAnimation, LoopingJiggleSwingsBetweenItsEndsAndNeverFinishes) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"RotateAngle.z", 3, -3, 0.2);
  a.loop = true;
  a.auto_reverse = true;
  bool finished = false;
  a.on_finish = [&](Animation&) { finished = true; };
  a.Start();
  // One full swing takes 0.4 s. The running times are 0.1, 0.2, 0.3, 0.4, 0.45 and 0.85 s; the
  // last is two swings plus 0.05 s, so it gives the same angle as the one before it.
  const struct {
    double step;
    float angle;
  } steps[] = {{0.1, 0}, {0.1, -3}, {0.1, 0}, {0.1, 3}, {0.05, 1.5f}, {0.4, 1.5f}};
  for (const auto& s : steps) {
    f.Step(s.step);
    EXPECT_NEAR(f.node.RotateAngle(), s.angle, 1e-3);
  }
  EXPECT_FALSE(finished);
  EXPECT_TRUE(a.IsRunning());
}

TEST(FloatAnimation, StopHaltsInPlaceStopAtEndJumpsAndFinishes) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Position.Y", 0, 10, 1.0);
  int finished = 0;
  a.on_finish = [&](Animation&) { ++finished; };
  a.Start();
  f.Step(0.3);
  // Stop keeps the value reached, 3 after 0.3 s, and does not call the finish handler. StopAtEnd
  // below does both jobs at once, without waiting for another step.
  a.Stop();
  f.Step(0.3);
  EXPECT_FLOAT_EQ(f.node.Y(), 3);
  EXPECT_EQ(finished, 0);
  a.Start();
  f.Step(0.1);
  a.StopAtEnd();
  EXPECT_FLOAT_EQ(f.node.Y(), 10);
  EXPECT_EQ(finished, 1);
}

// At scale 2 the 1 s pass takes 2 s, so one second gets halfway. At scale 0 the work is done
// inside Start: value, handler and running state are all checked with no step in between.
TEST(FloatAnimation, DurationScaleStretchesTimeAndZeroJumpsToTheEnd) {
  AnimFixture f;
  f.scene.SetAnimationDurationScale(2);
  FloatAnimation& a = f.Make(L"Position.X", 0, 100, 1.0);
  a.Start();
  f.Step(1.0);
  EXPECT_FLOAT_EQ(f.node.X(), 50);

  f.scene.SetAnimationDurationScale(0);
  bool finished = false;
  FloatAnimation& b = f.Make(L"Position.Y", 0, 40, 1.0);
  b.on_finish = [&](Animation&) { finished = true; };
  b.Start();
  EXPECT_FLOAT_EQ(f.node.Y(), 40);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(b.IsRunning());

  // A looping animation with no time to run leaves the property alone.
  FloatAnimation& jiggle = f.Make(L"RotateAngle.z", 3, -3, 0.2);
  jiggle.loop = true;
  jiggle.Start();
  EXPECT_FALSE(jiggle.IsRunning());
  EXPECT_FLOAT_EQ(f.node.RotateAngle(), 0);
}

TEST(FloatAnimation, DisabledAnimationDoesNotStart) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Position.X", 0, 100, 1.0);
  a.enabled = false;
  a.Start();
  EXPECT_FALSE(a.IsRunning());
  f.Step(0.5);
  EXPECT_FLOAT_EQ(f.node.X(), 0);
}

TEST(FloatAnimation, EasedSlideFollowsItsCurve) {
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Position.X", 0, 1000, 0.6);
  a.type = AnimationType::Out;
  a.interpolation = Interpolation::Quintic;
  a.Start();
  f.Step(0.3);
  // Step 0.3 of 0.6 s is progress 0.5, where quintic Out gives 1 - 0.5^5 = 0.96875, so X should be
  // about 968.75.
  EXPECT_NEAR(f.node.X(), 1000 * Ease(Interpolation::Quintic, AnimationType::Out, 0.5), 1e-2);
}

TEST(FloatAnimation, WholeStepsStayAlignedWithAFractionalStart) {
  // A slide that was stopped half-way resumes from a fractional position; every
  // step after that must land on whole pixels counted from the target.
  AnimFixture f;
  FloatAnimation& a = f.Make(L"Position.X", 10.5f, -1910.25f, 0.6);
  a.whole_steps = true;
  a.type = AnimationType::Out;
  a.interpolation = Interpolation::Quintic;
  a.Start();
  // 40 frames at 1/60 s come to about 0.67 s, which runs past the 0.6 s duration, so the final
  // check sees the finished slide.
  for (int frame = 0; frame < 40; ++frame) {
    f.Step(1.0 / 60);
    // The distance is measured from the stop value because that is fractional itself: X may be
    // -1909.25, an offset of 1, but not -1909. The start lies 1920.75 away, so counting from there
    // would miss the target.
    const float offset = f.node.X() - a.stop_value;
    EXPECT_FLOAT_EQ(offset, std::round(offset)) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(f.node.X(), -1910.25f);
}

// Halfway from 0.2 to 1.0 is 0.6. Finishing does not remove the animation in the same frame, but
// after the following one any reference to it is dangling.
TEST(FireAndForget, AnimatesFromCurrentAndDiscardsItself) {
  AnimFixture f;
  f.node.SetOpacity(0.2f);
  f.node.AnimateFloat(L"Opacity", 1.0f, 0.4);
  EXPECT_EQ(f.node.Animations().size(), 1u);
  f.Step(0.2);
  EXPECT_FLOAT_EQ(f.node.Opacity(), 0.6f);
  f.Step(0.3);
  EXPECT_FLOAT_EQ(f.node.Opacity(), 1.0f);
  f.Step(0.01);  // discarded at the next frame
  EXPECT_TRUE(f.node.Animations().empty());
}

TEST(FireAndForget, ASecondOnTheSamePropertyReplacesTheFirst) {
  AnimFixture f;
  f.node.AnimateFloat(L"Position.X", 100, 1.0);
  f.Step(0.5);
  // The different letter case is deliberate: property names must match regardless of it for the
  // replacement to happen. The new animation starts from the current 50, so half its time leaves
  // 25.
  f.node.AnimateFloat(L"position.x", 0, 1.0);
  EXPECT_EQ(f.node.Animations().size(), 1u);
  f.Step(0.5);
  EXPECT_FLOAT_EQ(f.node.X(), 25);
}

TEST(FireAndForget, FinishHandlerMayDeleteTheNode) {
  AnimFixture f;
  Node& doomed = f.scene.Root().Add<Node>();
  bool finished = false;
  // The handler destroys the node that owns the animation calling it, so the scene must not touch
  // either after the handler returns. Only the fixture's own node remains under the root.
  doomed.AnimateFloat(L"Opacity", 0, 0.1).on_finish = [&](Animation&) {
    finished = true;
    f.scene.Root().RemoveChild(doomed);
  };
  f.Step(0.2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(f.scene.Root().Children().size(), 1u);
  f.Step(0.1);
  EXPECT_FALSE(f.scene.HasRunningAnimations());
}

TEST(FireAndForget, WaitRunsMessagesUntilTheAnimationEnds) {
  AnimFixture f;
  FloatAnimation& a = f.node.AnimateFloat(L"Position.X", 60, 0.5);
  // There is no Step here: WaitFor itself has to keep time and frames going until the animation
  // ends. The reference is not used afterwards, since the animation discards itself.
  f.scene.WaitFor(a);
  EXPECT_FLOAT_EQ(f.node.X(), 60);
  EXPECT_GE(f.clock.NowSeconds(), 0.5);
}

TEST(FloatKeyAnimation, MarginsBobThroughTheKeysAndLoop) {
  AnimFixture f;
  auto anim = std::make_unique<FloatKeyAnimation>(L"Margins.Top");
  // Key positions are fractions of the duration, so the peak of 15 at key 0.5 comes after 0.25 s.
  anim->keys = {{0, 0}, {0.5, 15}, {1, 0}};
  anim->duration = 0.5;
  anim->loop = true;
  // Ownership moves to the node, so the test goes on with the returned reference.
  auto& a = f.node.AddAnimation(std::move(anim));
  a.Start();
  const struct {
    double step;
    // The fourth step reaches 0.625 s, which wraps to 0.125 s and gives 7.5 again. The fifth is
    // 0.1875 s into the loop, three quarters of the way up to 15.
    float top;
  } steps[] = {{0.125, 7.5f}, {0.125, 15}, {0.125, 7.5f}, {0.25, 7.5f}, {0.0625, 11.25f}};
  for (const auto& s : steps) {
    f.Step(s.step);
    EXPECT_NEAR(f.node.Margins().top, s.top, 1e-3);
  }
}

TEST(Animation, DestroyingTheNodeStopsItsAnimations) {
  AnimFixture f;
  Node& other = f.scene.Root().Add<Node>();
  FloatAnimation& a = other.AddFloatAnimation(L"Opacity");
  a.duration = 1;
  a.loop = true;
  a.Start();
  EXPECT_TRUE(f.scene.HasRunningAnimations());
  f.scene.Root().RemoveChild(other);
  EXPECT_FALSE(f.scene.HasRunningAnimations());
  // One more frame after the removal would expose a scene that still holds the destroyed
  // animation.
  f.Step(0.5);
}

}  // namespace
}  // namespace nimbril::scene
