/*
 * Tests timers and waits against real Windows timers and a real message queue, so ticks arrive
 * only while the test pumps messages in Wait() or WaitUntil(). Checks that something happens allow
 * up to ten seconds, which keeps slow machines from failing them. Checks that nothing happens let
 * the queue run for kSettleMs and compare a count taken before. The tests share the manager from
 * TimerMgr(); one destroys it and shows that the next timer gets another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "support/test_support_win.h"
#include "toolkit/timer.h"
#include "toolkit/timer_manager_win.h"
#include "toolkit/wait.h"

namespace nimbril::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Lets the queue run long enough for many 10 ms periods.
constexpr std::uint32_t kSettleMs = 300;

TEST(TimerManager, OneHiddenWindowServesEveryTimer) {
  TXTimerMgr* manager = TimerMgr();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(TimerMgr(), manager);
  EXPECT_TRUE(IsWindow(manager->window()));
  EXPECT_FALSE(IsWindowVisible(manager->window()));

  int a_calls = 0, b_calls = 0;
  TXTimer a, b;
  a.SetOnTimer([&](TXTimer& sender) {
    EXPECT_EQ(&sender, &a);
    ++a_calls;
  });
  b.SetOnTimer([&](TXTimer&) { ++b_calls; });
  a.SetInterval(10);
  b.SetInterval(15);
  EXPECT_TRUE(WaitUntil([&] { return a_calls >= 3 && b_calls >= 3; }, seconds(10)));
}

// Assigning a handler is not a change that starts the countdown, and neither is enabling a timer
// that is already enabled. The new interval is the first real change after the handler is set.
TEST(TimerManager, AHandlerAssignedAfterTheLastChangeDoesNotRun) {
  int calls = 0;
  TXTimer t;  // enabled from the start
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  t.SetEnabled(true);
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, 0);
  t.SetInterval(20);
  EXPECT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));
}

TEST(TimerManager, UnchangedValuesDoNotRestartTheCountdown) {
  // A fast timer keeps setting the slow one's values to what they are; were that a
  // restart, the slow one would never come due.
  int slow_calls = 0;
  TXTimer slow;
  slow.SetOnTimer([&](TXTimer&) { ++slow_calls; });
  slow.SetInterval(60);
  TXTimer fast;
  fast.SetOnTimer([&](TXTimer&) {
    slow.SetEnabled(true);
    slow.SetInterval(60);
    // The sum is 60 again, so this too must count as unchanged.
    slow.SetInterval(5 + 55);
  });
  fast.SetInterval(10);
  // A second tick shows that the countdown also survives once the slow timer has fired.
  EXPECT_TRUE(WaitUntil([&] { return slow_calls >= 2; }, seconds(10)));
}

TEST(TimerManager, AHandlerThatDisablesItselfRunsOnce) {
  int calls = 0;
  TXTimer t;
  t.SetOnTimer([&](TXTimer& sender) {
    ++calls;
    sender.SetEnabled(false);
  });
  t.SetInterval(10);
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, 1);
}

// After a throw the timer stops ticking, yet Enabled() still says true. Enabling it again is
// therefore no change and does not revive it; only off and then on does. The handler throws on
// each call, so the restart adds exactly one: 2 in all.
TEST(TimerManager, AFailingHandlerStopsUntilDisabledAndEnabledAgain) {
  int calls = 0;
  TXTimer t;
  t.SetOnTimer([&](TXTimer&) {
    ++calls;
    throw std::runtime_error("tick failed");
  });
  t.SetInterval(10);
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.Enabled());

  t.SetEnabled(true);
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, 1);

  t.SetEnabled(false);
  t.SetEnabled(true);
  EXPECT_TRUE(WaitUntil([&] { return calls == 2; }, seconds(10)));
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, 2);
}

TEST(TimerManager, AClearedHandlerIsNotCalled) {
  int calls = 0;
  TXTimer t;
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  t.SetInterval(10);
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));
  t.SetOnTimer(nullptr);
  // No message is pumped between clearing the handler and reading the count, so no tick can slip
  // in between.
  const int before = calls;
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, before);
}

TEST(TimerManager, DestroyingARunningTimerStopsItsTicksAtOnce) {
  TXTimerMgr* manager = TimerMgr();
  ASSERT_NE(manager, nullptr);
  int calls = 0;
  auto t = std::make_unique<TXTimer>();
  t->SetOnTimer([&](TXTimer&) { ++calls; });
  t->SetInterval(10);
  // The id is kept because the timer is gone by the time the late tick is posted.
  const TimerId old_id = t->id();
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));

  // Sleep() pumps nothing, so a tick may be waiting in the queue when the timer is destroyed.
  Sleep(50);  // periods elapse without the queue running
  t.reset();
  // A tick for it that was already on its way.
  PostMessageW(manager->window(), WM_TIMER, static_cast<WPARAM>(old_id), 0);
  const int before = calls;
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, before);

  TXTimer next;
  // A reused id would hand a late tick of the old timer to the new one.
  EXPECT_NE(next.id(), old_id);
}

TEST(TimerManager, TimersCanDestroyTimersFromTheirHandlers) {
  int victim_calls = 0;
  bool killed = false;
  auto victim = std::make_unique<TXTimer>();
  victim->SetOnTimer([&](TXTimer&) { ++victim_calls; });
  victim->SetInterval(10);
  TXTimer killer;
  killer.SetOnTimer([&](TXTimer& self) {
    // The victim goes away while the manager is delivering another timer's tick, so delivery has
    // to bear a timer vanishing in the middle of it.
    victim.reset();
    killed = true;
    self.SetEnabled(false);
  });
  killer.SetInterval(10);
  ASSERT_TRUE(WaitUntil([&] { return killed; }, seconds(10)));
  // The victim may or may not have ticked before it was destroyed, so the check compares with this
  // count and not with 0.
  const int before = victim_calls;
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(victim_calls, before);
}

TEST(TimerManager, TimersOutlastingTheManagerNeverRunAgain) {
  int calls = 0;
  TXTimer t;
  t.SetOnTimer([&](TXTimer&) { ++calls; });
  t.SetInterval(10);
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }, seconds(10)));
  DestroyTimerMgr();
  const int before = calls;
  // A new interval would normally start the countdown afresh; with its manager gone, the timer
  // must stay still.
  t.SetInterval(20);
  ASSERT_TRUE(Wait(kSettleMs));
  EXPECT_EQ(calls, before);

  // The next timer brings a new manager.
  int fresh_calls = 0;
  TXTimer fresh;
  fresh.SetOnTimer([&](TXTimer&) { ++fresh_calls; });
  fresh.SetInterval(10);
  EXPECT_TRUE(WaitUntil([&] { return fresh_calls > 0; }, seconds(10)));
}

TEST(Wait, RunsQueuedMessagesAndHandsBackAQuitRequest) {
  bool ran = false;
  // A thread timer with a callback: runs only when someone dispatches messages.
  static bool* s_ran = nullptr;
  // A lambda used as a timer callback cannot capture, so it reaches the local flag through a
  // static pointer.
  s_ran = &ran;
  const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { *s_ran = true; });
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(Wait(kSettleMs));
  KillTimer(nullptr, id);
  EXPECT_TRUE(ran);

  // Wait() must stop with false and leave the quit request in the queue for the caller's own loop.
  // Taking it out below checks the exit code 7 and keeps it from ending waits in later tests.
  PostQuitMessage(7);
  EXPECT_FALSE(Wait(kSettleMs));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(Wait, NoticesConditionsChangedByOtherThreads) {
  std::atomic<bool> flag{false};
  std::thread setter([&] {
    Sleep(50);
    flag = true;  // no message is sent
  });
  // With no message to wake it, the wait has to look at the condition again by itself.
  EXPECT_TRUE(WaitUntil([&] { return flag.load(); }, seconds(10)));
  // The thread writes to a local flag, so it must end before the flag does.
  setter.join();
  EXPECT_FALSE(WaitUntil([] { return false; }, milliseconds(30)));
}

}  // namespace
}  // namespace nimbril::testing
