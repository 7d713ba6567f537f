#pragma once
// ExecuteItem: carries out an item's start plan on the calling (task) thread.
#include <functional>

#include "launch/start_plan.h"

namespace nimbril {

// True while the start should give up (the launcher is closing): cuts a monitor
// delay short.
using StartCancelled = std::function<bool()>;

// One ShellExecuteExW of the start: no owner window, no error boxes, and the call
// completes before it returns (the task thread may end right after).
[[nodiscard]] bool ShellStartNow(const ShellStart& start);

// Asks the plan's question (OK counts), then performs it. True when the start or
// action was made; failures and a declined question give false and no message.
// COM must be initialised on the calling thread.
[[nodiscard]] bool CarryOutPlan(const StartPlan& plan, const StartCancelled& cancelled);

// PlanStart with this machine's facts, carried out.
void ExecuteItem(const StartFields& fields, const StartCancelled& cancelled);

}  // namespace nimbril
