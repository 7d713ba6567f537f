/*
 * Checks when icon pages load and how a number in a task argument is parsed, without real timers
 * or waiting. The loader arms its timer through TimerRegistry, ManualTimers records the period,
 * and the test reads it, advances its own clock and dispatches the tick by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "toolkit/timer_registry.h"
#include "worker/icon_load_schedule.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

class ManualTimers final : public SystemTimers {
 public:
  // Arming an id again replaces its period, so one timer can go from a long first wait to shorter
  // steps.
  void Arm(TimerId id, std::uint32_t interval_ms) noexcept override { armed_[id] = interval_ms; }
  void Disarm(TimerId id) noexcept override { armed_.erase(id); }
  std::optional<std::uint32_t> Period(TimerId id) const {
    auto it = armed_.find(id);
    if (it == armed_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<TimerId, std::uint32_t> armed_;
};

struct Load {
  int page;
  std::uint32_t at_ms;
};

// Runs the schedule on a fake clock: each tick fires after the period armed at the
// time, until nothing is armed any more.
std::vector<Load> RunSchedule(int current_page, int page_count) {
  ManualTimers system;
  TimerRegistry registry(system);
  std::uint32_t now = 0;
  std::vector<Load> loads;
  // The callback reads now by reference, so each load is stamped with the clock at that moment; a
  // load made inside Begin gets 0.
  StaggeredIconLoader loader(&registry, [&](int page) { loads.push_back({page, now}); });
  loader.Begin(current_page, page_count);
  // The cap of 100 ticks ends the loop for a timer that is never disarmed, and the check after the
  // loop then reports it.
  for (int guard = 0; guard < 100; ++guard) {
    const auto period = system.Period(loader.tmLoadIcons.id());
    if (!period) break;
    now += *period;
    registry.Dispatch(loader.tmLoadIcons.id());
  }
  EXPECT_FALSE(system.Period(loader.tmLoadIcons.id()).has_value());
  return loads;
}

TEST(IconLoadSchedule, PagesAndTimes) {
  struct Case {
    int current;
    int pages;
    std::vector<std::pair<int, std::uint32_t>> want;
  };
  // The current page loads at once, the pages from 0 up follow after 3000 ms in steps of 500 ms.
  // With page 2 of 3 current, pages 0, 1 and 2 come at 3000, 3500 and 4000, so page 2 loads twice;
  // a current page 0 is not repeated.
  const Case cases[] = {
      {0, 3, {{0, 0}, {1, 3000}, {2, 3500}}},
      {2, 3, {{2, 0}, {0, 3000}, {1, 3500}, {2, 4000}}},
      {0, 1, {{0, 0}}},
      {1, 2, {{1, 0}, {0, 3000}, {1, 3500}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " of " << c.pages);
    const std::vector<Load> loads = RunSchedule(c.current, c.pages);
    ASSERT_EQ(loads.size(), c.want.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
      EXPECT_EQ(loads[i].page, c.want[i].first);
      EXPECT_EQ(loads[i].at_ms, c.want[i].second);
    }
  }
}

TEST(IconLoadSchedule, StopEndsTheRemainingPages) {
  ManualTimers system;
  TimerRegistry registry(system);
  std::vector<int> pages;
  StaggeredIconLoader loader(&registry, [&](int page) { pages.push_back(page); });
  loader.Begin(0, 5);
  registry.Dispatch(loader.tmLoadIcons.id());
  loader.Stop();
  EXPECT_FALSE(system.Period(loader.tmLoadIcons.id()).has_value());
  registry.Dispatch(loader.tmLoadIcons.id());  // a tick already queued does nothing
  EXPECT_EQ(pages, (std::vector<int>{0, 1}));
}

TEST(TaskArguments, NumbersOrTheDefault) {
  struct Case {
    const wchar_t* text;
    std::int64_t want;
  };
  // Outer spaces and one sign are accepted, but a single stray character gives the default. A
  // number too large for 64 bits also gives the default instead of being clamped, while the
  // largest one that fits is kept.
  const Case cases[] = {
      {L"0", 0},       {L"42", 42},  {L" 7 ", 7},   {L"-3", -3}, {L"+5", 5},
      {L"", -1},       {L"-", -1},   {L"12ab", -1}, {L"0x10", -1},
      {L"99999999999999999999", -1}, {L"9223372036854775807", 9223372036854775807LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTaskNumber(c.text, -1), c.want) << static_cast<int>(c.want);
  }
}

}  // namespace
}  // namespace nimbril
