/*
 * Keeps one global filter pointer and forwards a message to it, doing nothing while the pointer is
 * null.
 */
#include "toolkit/message_prefilter_win.h"

namespace nimbril {
namespace {
// Not owned: a filter must be unset before it is destroyed.
MessagePreFilter* g_filter = nullptr;  // user-interface thread only
}  // namespace

void SetMessagePreFilter(MessagePreFilter* filter) noexcept { g_filter = filter; }

MessagePreFilter* CurrentMessagePreFilter() noexcept { return g_filter; }

void RunMessagePreFilter(const MSG& msg) noexcept {
  if (g_filter) g_filter->BeforeDispatch(msg);
}

}  // namespace nimbril
