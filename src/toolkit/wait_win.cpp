#include <windows.h>

#include <algorithm>

#include "toolkit/dialog_messages_win.h"
#include "toolkit/message_prefilter_win.h"
#include "toolkit/wait.h"

namespace nimbril {
namespace {

// How long a condition wait sleeps at most before looking at the condition again.
constexpr ULONGLONG kConditionRecheckMs = 10;

// Dispatches everything queued; false when a quit request was found (re-posted).
bool RunQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    RunMessagePreFilter(msg);
    if (RouteToModelessDialog(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void BlockOnQueue(ULONGLONG ms) {
  // MWMO_INPUTAVAILABLE also wakes for input seen earlier but still queued. The cap keeps a long
  // wait from equalling INFINITE, which would never time out.
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(ms, INFINITE - 1)),
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace

bool Wait(std::uint32_t ms) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    if (!RunQueuedMessages()) return false;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return true;
    BlockOnQueue(deadline - now);
  }
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const ULONGLONG deadline =
      GetTickCount64() + static_cast<ULONGLONG>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
  for (;;) {
    if (condition()) return true;
    // Messages handled before the quit request may have fulfilled the condition, so it is asked
    // once more.
    if (!RunQueuedMessages()) return condition();
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    BlockOnQueue(std::min(deadline - now, kConditionRecheckMs));
  }
}

}  // namespace nimbril
