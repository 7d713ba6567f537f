#pragma once
// The worker tasks that start things: "OpenShortcut" (Arg1: the item's decimal id)
// runs ExecuteItem, "ClearRecycleBin" empties the recycle bin.
#include <optional>

#include "items/item_list.h"
#include "launch/start_plan.h"
#include "worker/background_worker_win.h"

namespace nimbril {

// The start fields of the item Arg1 names, copied on the main thread; none for a
// missing item, a folder or an id that does not parse.
std::optional<StartFields> FieldsOfTaskItem(const ItemList& items, std::wstring_view arg1);

// Enters both tasks into the worker's table. items must outlive the worker.
void RegisterLaunchTasks(BackgroundWorker& worker, const ItemList& items);

// The icon menu's "Clear RecycleBin": the task on the worker.
[[nodiscard]] bool StartEmptyRecycleBin(BackgroundWorker& worker);

}  // namespace nimbril
