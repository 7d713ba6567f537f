/*
 * Carries out the icon menu's commands: an item is turned into a plan or a target with the current
 * machine facts, and the result goes to the shell or the monitor switch.
 */
#include "launch/item_commands_win.h"

#include <shellapi.h>

#include "items/item_data.h"
#include "launch/execute_item_win.h"
#include "launch/item_location.h"
#include "launch/machine_facts_win.h"
#include "launch/system_actions_win.h"

namespace nimbril {

bool FindItemLocation(const TscItemData& item) {
  const StartPlan plan =
      PlanFindLocation(StartFields{item.path, item.arguments, item.showCmd}, CurrentMachineFacts());
  // PlanFindLocation sets only these two kinds; a plan left at its default means that nothing was
  // found.
  switch (plan.kind) {
    case StartKind::kShell: return ShellStartNow(plan.shell);
    case StartKind::kMonitorOff: return MonitorOff();
    default: return false;
  }
}

bool ShowPropertiesSheet(const std::wstring& target) {
  if (!IsSafeStartTarget(target)) return false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // The "properties" verb comes from the shell's shortcut menu handlers, not from a file type's
  // registered verbs, so it needs SEE_MASK_INVOKEIDLIST to be found.
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"properties";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

bool ShowItemProperties(const TscItemData& item) {
  if (!ItemHasShellMenu(item)) return false;
  return ShowPropertiesSheet(ItemCommandTarget(item.path, CurrentMachineFacts()));
}

bool ItemHasShellMenu(const TscItemData& item) { return ItemHasShellMenu(item.isFolder, item.path); }

}  // namespace nimbril
