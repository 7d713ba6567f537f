/*
 * Fills a CommandQueue past its bound, then drains it in batches to check that the surplus is
 * counted and the accepted commands keep their order.
 */
#include <gtest/gtest.h>

#include "activation/channel_rules.h"
#include "activation/command_queue.h"

namespace nimbril {
namespace {

Command PathCommand(int n) { return {CommandKind::kAddPath, L"C:\\t\\" + std::to_wstring(n) + L".txt"}; }

TEST(CommandQueue, AFloodBeyondTheBoundIsDroppedAndTheRestComesInOrderByBatches) {
  CommandQueue queue(kMaxQueuedCommands);
  // The last 100 pushes must be refused rather than push out older entries: the drain below
  // expects numbers from 0 upwards.
  for (int n = 0; n < static_cast<int>(kMaxQueuedCommands) + 100; ++n) (void)queue.Push(PathCommand(n));
  EXPECT_EQ(queue.size(), kMaxQueuedCommands);
  EXPECT_EQ(queue.dropped(), 100u);
  EXPECT_FALSE(queue.Push({CommandKind::kExit, {}}));

  int expected = 0;
  while (!queue.empty()) {
    const std::vector<Command> batch = queue.TakeBatch(kCommandBatchSize);
    // Fatal, because an empty batch from a non-empty queue would keep this loop running.
    ASSERT_FALSE(batch.empty());
    EXPECT_LE(batch.size(), kCommandBatchSize);
    for (const Command& c : batch) EXPECT_EQ(c.argument, PathCommand(expected++).argument);
  }
  EXPECT_EQ(expected, static_cast<int>(kMaxQueuedCommands));
  // Room again once carried out.
  EXPECT_TRUE(queue.Push({CommandKind::kExit, {}}));
}

}  // namespace
}  // namespace nimbril
