#pragma once
// The background worker: each task runs on a thread of its own (COM initialised
// apartment-threaded), tasks may overlap, nothing waits for them, and each task's
// completion step runs afterwards on the thread that created the worker (the main
// thread), through a hidden message window.
//
// A task is prepared on the main thread when it starts (it copies what it needs from
// the items, so the worker never reads them), executed on its thread, and finished
// on the main thread, which applies the results.
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/handles_win.h"

namespace nimbril {

// TASynDoThread's fields: the task name and its four texts.
struct TaskArgs {
  std::string TaskName;
  std::wstring Arg1;
  std::wstring Arg2;
  std::wstring Arg3;
  std::wstring Arg4;
};

class TaskContext {
 public:
  virtual ~TaskContext() = default;
  // The launcher has started closing: long loops stop before their next item.
  virtual bool Closing() const = 0;
  // Runs step on the main thread soon (in order with the task's other steps and
  // before its completion). Dropped when the worker is gone.
  virtual void PostToMainThread(std::function<void()> step) = 0;
};

class TaskWork {
 public:
  virtual ~TaskWork() = default;
  // The task's thread. Exceptions end the body silently.
  virtual void Execute(TaskContext& context) = 0;
  // The main thread, after Execute returned. Exceptions are swallowed.
  virtual void Done() {}
};

class BackgroundWorker {
 public:
  // Main thread: builds the task's work from its texts (null: nothing to do).
  using TaskFactory = std::function<std::unique_ptr<TaskWork>(const TaskArgs& args)>;

  BackgroundWorker();
  // Tasks still running carry on without their completion steps.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // False when the completion window cannot be made.
  bool Create();

  // The entry of a task name (names compare exactly, with case).
  void RegisterTask(std::string name, TaskFactory factory);

  // StartBackgroundTask: true when a thread was started. Unknown and empty names
  // and failures start nothing.
  bool StartBackgroundTask(std::string_view name, std::wstring arg1 = {}, std::wstring arg2 = {},
                           std::wstring arg3 = {}, std::wstring arg4 = {}) noexcept;

  // ClosingFlag.
  void SetClosing() noexcept;
  bool Closing() const noexcept;

  // Tasks whose completion step has not run yet.
  int PendingTasks() const noexcept;

  struct Shared;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

  std::shared_ptr<Shared> shared_;
  UniqueWindow window_;
  std::map<std::string, TaskFactory, std::less<>> factories_;
};

}  // namespace nimbril
