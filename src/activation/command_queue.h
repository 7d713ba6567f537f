#pragma once
// Orders from the command channel wait here between the moment a sender hands them
// over (the sender is answered at once) and the turn of the message loop that
// carries them out, a batch at a time.
#include <cstddef>
#include <deque>
#include <vector>

#include "app/command_text.h"

namespace nimbril {

class CommandQueue {
 public:
  explicit CommandQueue(std::size_t capacity) : capacity_(capacity) {}

  // False, dropping the command, when the queue is full.
  [[nodiscard]] bool Push(Command command);
  // Up to max_count commands, oldest first.
  std::vector<Command> TakeBatch(std::size_t max_count);
  bool empty() const { return queue_.empty(); }
  std::size_t size() const { return queue_.size(); }
  std::size_t dropped() const { return dropped_; }

 private:
  std::size_t capacity_;
  std::deque<Command> queue_;
  std::size_t dropped_ = 0;
};

}  // namespace nimbril
