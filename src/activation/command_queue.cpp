/*
 * A bounded first-in, first-out buffer: a full queue refuses and counts the newcomer, so later
 * commands cannot displace ones already accepted.
 */
#include "activation/command_queue.h"

namespace nimbril {

bool CommandQueue::Push(Command command) {
  if (queue_.size() >= capacity_) {
    ++dropped_;
    return false;
  }
  queue_.push_back(std::move(command));
  return true;
}

std::vector<Command> CommandQueue::TakeBatch(std::size_t max_count) {
  std::vector<Command> batch;
  while (!queue_.empty() && batch.size() < max_count) {
    batch.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  return batch;
}

}  // namespace nimbril
