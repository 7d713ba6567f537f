/*
 * Turns a start plan into a single action on the machine. CarryOutPlan asks the plan's question
 * first, then picks the shell, the command line or a system action by the plan's kind. Everything
 * runs on the calling thread, which blocks during the question and the monitor delay. ExecuteItem
 * makes the plan and drops the result, so a failed start stays silent.
 */
#include "launch/execute_item_win.h"

#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <thread>

#include "app/language.h"
#include "app/message_box.h"
#include "launch/machine_facts_win.h"
#include "launch/system_actions_win.h"

namespace nimbril {
namespace {

constexpr auto kDelayStep = std::chrono::milliseconds(100);

// Null means "not given" to ShellExecuteExW: without a verb, for example, the shell uses the
// default one.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

bool UserAgrees(const std::wstring& question) {
  return question.empty() || ShowMessageBox(Translate(question), kMessageConfirm) == kMessageBoxOk;
}

// False when cancelled before the delay ran out.
bool WaitSeconds(int seconds, const StartCancelled& cancelled) {
  // The steady clock keeps a change of the system time from stretching or cutting the delay.
  // Sleeping in short steps lets a cancel be noticed after about 100 ms.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (cancelled && cancelled()) return false;
    std::this_thread::sleep_for(kDelayStep);
  }
  // Asked once more because a cancel may arrive during the last sleep, and with 0 seconds the loop
  // never asks.
  return !(cancelled && cancelled());
}

}  // namespace

bool ShellStartNow(const ShellStart& start) {
  if (!IsSafeStartTarget(start.file)) return false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = OrNull(start.verb);
  info.lpFile = start.file.c_str();
  info.lpParameters = OrNull(start.parameters);
  info.lpDirectory = OrNull(start.directory);
  info.nShow = start.show;
  return ShellExecuteExW(&info) != FALSE;
}

bool CarryOutPlan(const StartPlan& plan, const StartCancelled& cancelled) {
  if (plan.kind == StartKind::kNothing || !UserAgrees(plan.question)) return false;
  switch (plan.kind) {
    case StartKind::kShell: return ShellStartNow(plan.shell);
    case StartKind::kRunCommand: return RunCommandLine(plan.command);
    case StartKind::kShutdownDialog: return CallShellApplication(L"ShutdownWindows");
    case StartKind::kToggleDesktop: return CallShellApplication(L"ToggleDesktop");
    case StartKind::kSleep: return SuspendMachine();
    case StartKind::kMonitorOff:
      // A cancelled wait gives false and leaves the monitor on.
      return WaitSeconds(plan.monitor_delay_seconds, cancelled) && MonitorOff();
    case StartKind::kNothing: break;
  }
  return false;
}

void ExecuteItem(const StartFields& fields, const StartCancelled& cancelled) {
  (void)CarryOutPlan(PlanStart(fields, CurrentMachineFacts()), cancelled);
}

}  // namespace nimbril
