#pragma once
// One step that sees every message the program's loops take from the queue, before
// it is dispatched (the application's message hook). It only looks: the message is
// dispatched as usual afterwards.
#include <windows.h>

namespace nimbril {

class MessagePreFilter {
 public:
  virtual ~MessagePreFilter() = default;
  virtual void BeforeDispatch(const MSG& msg) noexcept = 0;

 protected:
  MessagePreFilter() = default;
  MessagePreFilter(const MessagePreFilter&) = default;
  MessagePreFilter& operator=(const MessagePreFilter&) = default;
};

// The one filter of the user-interface thread; null removes it.
void SetMessagePreFilter(MessagePreFilter* filter) noexcept;
MessagePreFilter* CurrentMessagePreFilter() noexcept;
// Called by every message loop of the user-interface thread just before dispatching.
void RunMessagePreFilter(const MSG& msg) noexcept;

}  // namespace nimbril
