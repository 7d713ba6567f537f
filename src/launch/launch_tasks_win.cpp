/*
 * Supplies the worker with two named tasks, one starting an item and one emptying the recycle bin.
 * When a start is requested, the item is looked up and its start fields are copied into the work
 * object, so Execute later runs without touching the item list.
 */
#include "launch/launch_tasks_win.h"

#include <memory>
#include <string>

#include "items/item_data.h"
#include "launch/execute_item_win.h"
#include "launch/system_actions_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

class OpenShortcutWork final : public TaskWork {
 public:
  explicit OpenShortcutWork(StartFields fields) : fields_(std::move(fields)) {}
  void Execute(TaskContext& context) override {
    ExecuteItem(fields_, [&context] { return context.Closing(); });
  }

 private:
  StartFields fields_;
};

class ClearRecycleBinWork final : public TaskWork {
 public:
  void Execute(TaskContext&) override { (void)EmptyRecycleBin(); }
};

}  // namespace

std::optional<StartFields> FieldsOfTaskItem(const ItemList& items, std::wstring_view arg1) {
  // Text that does not parse yields the fallback 0, which the next check rejects along with
  // negative numbers, so the cast to unsigned cannot wrap.
  const std::int64_t id = ParseTaskNumber(arg1, 0);
  if (id <= 0) return std::nullopt;
  const TscItemData* item = FindItemById(items, static_cast<std::uint64_t>(id));
  if (!item || item->isFolder) return std::nullopt;
  return StartFields{item->path, item->arguments, item->showCmd};
}

void RegisterLaunchTasks(BackgroundWorker& worker, const ItemList& items) {
  worker.RegisterTask(std::string(kTaskOpenShortcut), [&items](const TaskArgs& args) -> std::unique_ptr<TaskWork> {
    // The list is captured by reference and searched at each request, so the task sees the items
    // as they are then, not as they were at registration.
    std::optional<StartFields> fields = FieldsOfTaskItem(items, args.Arg1);
    if (!fields) return nullptr;
    return std::make_unique<OpenShortcutWork>(*std::move(fields));
  });
  worker.RegisterTask(std::string(kTaskClearRecycleBin),
                      [](const TaskArgs&) -> std::unique_ptr<TaskWork> { return std::make_unique<ClearRecycleBinWork>(); });
}

bool StartEmptyRecycleBin(BackgroundWorker& worker) { return worker.StartBackgroundTask(kTaskClearRecycleBin); }

}  // namespace nimbril
