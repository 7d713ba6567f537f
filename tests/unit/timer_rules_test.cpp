/*
 * Runs timers without waiting for real time. A change to a TXTimer goes through its TimerRegistry,
 * which arms or disarms the fake system side, and a tick comes back through Dispatch by
 * identifier, which finds the timer and calls its handler. Most tests send ticks with the
 * fixture's Tick, which drops those for idle timers. Tests of late ticks call Dispatch directly,
 * because a queued tick can arrive after its timer was stopped or destroyed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "toolkit/timer.h"
#include "toolkit/timer_registry.h"

namespace nimbril {
namespace {

// The system side in memory: which timers run with which period, and how often a
// countdown was (re)started.
class FakeSystemTimers final : public SystemTimers {
 public:
  // Arming a running timer replaces its period and counts as another start, as the countdown
  // begins again.
  void Arm(TimerId id, std::uint32_t interval_ms) noexcept override {
    running_[id] = interval_ms;
    ++starts_[id];
  }
  // The number of starts is kept, so StartsOf still covers the time before a stop.
  void Disarm(TimerId id) noexcept override { running_.erase(id); }

  bool IsArmed(const TXTimer& t) const { return running_.count(t.id()) != 0; }
  // Throws if the timer is not running, so each check of a period also proves that the timer is
  // armed.
  std::uint32_t PeriodOf(const TXTimer& t) const { return running_.at(t.id()); }
  int StartsOf(const TXTimer& t) const {
    auto it = starts_.find(t.id());
    return it == starts_.end() ? 0 : it->second;
  }
  bool AnyRunning() const { return !running_.empty(); }

 private:
  std::map<TimerId, std::uint32_t> running_;
  std::map<TimerId, int> starts_;
};

class TimerRules : public ::testing::Test {
 protected:
  // A tick as the system would deliver it: only for timers it runs.
  void Tick(const TXTimer& t) {
    if (system_.IsArmed(t)) registry_.Dispatch(t.id());
  }

  // Must be declared before registry_, which is built on it. Members are destroyed in reverse
  // order, so the registry can still disarm timers while it goes away.
  FakeSystemTimers system_;
  TimerRegistry registry_{system_};
};

TEST_F(TimerRules, ConstructionAndLateHandlerArmNothing) {
  TXTimer t(&registry_);
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 1000u);
  int calls = 0;
  // A new timer is already enabled, but neither that nor a handler starts it. The first real
  // change of a setting does, here the interval.
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  EXPECT_FALSE(system_.IsArmed(t));
  t.SetEnabled(true);  // unchanged
  EXPECT_FALSE(system_.IsArmed(t));

  t.SetInterval(50);
  ASSERT_TRUE(system_.IsArmed(t));
  EXPECT_EQ(system_.PeriodOf(t), 50u);
  Tick(t);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerRules, IntervalIsNeverBelowTenMilliseconds) {
  struct Case {
    std::uint32_t set, read;
  };
  // Values below 10 are raised to 10, and there is no upper limit short of the type's own. The
  // system side must get the same number that Interval returns.
  const Case cases[] = {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {11, 11}, {8000000, 8000000},
                        {0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    TXTimer t(&registry_);
    t.SetOnTimer([](TXTimer&) {});
    t.SetInterval(c.set);
    EXPECT_EQ(t.Interval(), c.read) << c.set;
    EXPECT_EQ(system_.PeriodOf(t), c.read) << c.set;
  }
}

TEST_F(TimerRules, OnlyRealChangesRestartTheCountdown) {
  TXTimer t(&registry_);
  t.SetEnabled(false);
  t.SetInterval(200);
  t.SetOnTimer([](TXTimer&) {});
  EXPECT_EQ(system_.StartsOf(t), 0);

  t.SetEnabled(true);
  t.SetEnabled(true);
  EXPECT_EQ(system_.StartsOf(t), 1);
  // The same interval again leaves the running countdown alone, so the second start below comes
  // from the change to 10.
  t.SetInterval(200);
  t.SetInterval(5);  // raised to 10: a change
  EXPECT_EQ(system_.StartsOf(t), 2);
  // The comparison is made after raising the value, so 3 equals the current 10.
  t.SetInterval(3);  // raised to 10 again: no change
  EXPECT_EQ(system_.StartsOf(t), 2);
  EXPECT_EQ(system_.PeriodOf(t), 10u);

  t.SetEnabled(false);
  EXPECT_FALSE(system_.IsArmed(t));
  // The new interval is stored all the same, and enabling the timer later starts it with 300.
  t.SetInterval(300);  // disabled: stays idle
  EXPECT_FALSE(system_.IsArmed(t));
  t.SetEnabled(true);
  EXPECT_EQ(system_.PeriodOf(t), 300u);
}

TEST_F(TimerRules, AFailingHandlerStopsItsTimerUntilReEnabled) {
  TXTimer t(&registry_);
  int calls = 0;
  // The exception must not leave Dispatch. The registry stops the timer, so that a broken handler
  // does not fail again on each tick.
  t.SetOnTimer([&](TXTimer&) {
    ++calls;
    throw std::runtime_error("handler failed");
  });
  t.SetInterval(20);
  Tick(t);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(system_.IsArmed(t));
  // Enabled tells what was asked for, not whether the timer runs. That is why setting it to true
  // again is no change and restarts nothing.
  EXPECT_TRUE(t.Enabled());

  t.SetEnabled(true);  // already enabled: still idle
  Tick(t);
  EXPECT_EQ(calls, 1);

  t.SetEnabled(false);
  t.SetEnabled(true);
  EXPECT_TRUE(system_.IsArmed(t));
  Tick(t);
  EXPECT_EQ(calls, 2);

  t.SetInterval(30);  // a new interval also restarts it
  EXPECT_TRUE(system_.IsArmed(t));
}

TEST_F(TimerRules, TicksCallNothingWithoutHandlerOrWhenDisabled) {
  TXTimer t(&registry_);
  int calls = 0;
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  t.SetInterval(20);
  t.SetOnTimer(nullptr);
  Tick(t);
  EXPECT_EQ(calls, 0);

  // A tick that was already queued when the timer was disabled.
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  t.SetEnabled(false);
  // Bypasses Tick, which would drop this call because the timer is no longer armed.
  registry_.Dispatch(t.id());
  EXPECT_EQ(calls, 0);
}

TEST_F(TimerRules, HandlersMayChangeOrDestroyTheirOwnTimer) {
  auto self_stopping = std::make_unique<TXTimer>(&registry_);
  int calls = 0;
  self_stopping->SetOnTimer([&](TXTimer& sender) {
    ++calls;
    sender.SetEnabled(false);
  });
  self_stopping->SetInterval(20);
  Tick(*self_stopping);
  Tick(*self_stopping);
  EXPECT_EQ(calls, 1);

  auto self_destroying = std::make_unique<TXTimer>(&registry_);
  // Taken now because the timer no longer exists when the second tick arrives.
  const TimerId id = self_destroying->id();
  self_destroying->SetOnTimer([&](TXTimer&) {
    // Destroys the timer while its handler is still running, so Dispatch must not touch the timer
    // once the handler returns.
    self_destroying.reset();
  });
  self_destroying->SetInterval(20);
  registry_.Dispatch(id);
  EXPECT_EQ(self_destroying, nullptr);
  registry_.Dispatch(id);  // a tick queued before the destruction
  self_stopping.reset();
  EXPECT_FALSE(system_.AnyRunning());
}

TEST_F(TimerRules, DestroyedTimersStopAndTheirIdentifiersAreNotReused) {
  int calls = 0;
  TimerId old_id = 0;
  {
    TXTimer t(&registry_);
    t.SetOnTimer([&](TXTimer&) { ++calls; });
    t.SetInterval(20);
    old_id = t.id();
    ASSERT_TRUE(system_.IsArmed(t));
  }
  EXPECT_FALSE(system_.AnyRunning());
  // Could be placed at the same address as the destroyed timer, so identifiers must not depend on
  // the address. Otherwise a late tick for the old timer would reach this one's handler.
  TXTimer replacement(&registry_);
  EXPECT_NE(replacement.id(), old_id);
  replacement.SetOnTimer([&](TXTimer&) { ++calls; });
  replacement.SetInterval(20);
  registry_.Dispatch(old_id);
  EXPECT_EQ(calls, 0);
}

TEST(TimerRulesLifetime, TimersOutliveTheirManagerSafely) {
  FakeSystemTimers system;
  auto registry = std::make_unique<TimerRegistry>(system);
  TXTimer t(registry.get());
  t.SetOnTimer([](TXTimer&) {});
  t.SetInterval(20);
  // The registry goes first and leaves nothing running. The timer must forget it as well, or the
  // next SetInterval and the timer's own destructor would use a dead registry.
  registry.reset();
  EXPECT_FALSE(system.AnyRunning());
  t.SetInterval(40);
  EXPECT_FALSE(system.AnyRunning());

  TXTimer orphan(nullptr);  // no manager: a plain value that never runs
  orphan.SetOnTimer([](TXTimer&) {});
  orphan.SetInterval(5);
  // The lower limit of 10 applies without a registry too.
  EXPECT_EQ(orphan.Interval(), 10u);
}

}  // namespace
}  // namespace nimbril
