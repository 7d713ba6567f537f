/*
 * Checks how BackgroundWorker runs registered tasks: Execute on a thread of its own, then posted
 * steps and Done on the main thread. The main-thread parts arrive through the message loop, so
 * each test starts its tasks and then pumps messages until a flag or the pending count shows the
 * end. The task objects write their findings into variables owned by the test, atomic where
 * another thread writes them. Names must be registered before StartBackgroundTask, which refuses
 * unknown ones.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/test_support_win.h"
#include "worker/background_worker_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

using namespace std::chrono_literals;

// Records where and in which order a task's parts ran.
struct Trace {
  // Taken when the Trace is constructed, so it must be created on the thread that pumps messages.
  DWORD main_thread = GetCurrentThreadId();
  std::atomic<DWORD> execute_thread{0};
  // Stays -1 when the apartment type could not be read, which then fails the apartment check.
  std::atomic<int> apartment{-1};
  std::vector<std::string> main_steps;  // main thread only
  std::atomic<bool> done{false};
};

class RecordingWork final : public TaskWork {
 public:
  RecordingWork(Trace& trace, std::wstring arg) : trace_(trace), arg_(std::move(arg)) {}
  void Execute(TaskContext& context) override {
    trace_.execute_thread = GetCurrentThreadId();
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (SUCCEEDED(CoGetApartmentType(&type, &qualifier))) trace_.apartment = type;
    // The posted step captures the test's Trace rather than this object, so it does not depend on
    // the task still existing when it runs.
    Trace* trace = &trace_;
    context.PostToMainThread([trace] { trace->main_steps.push_back("step"); });
    // Thrown after the step is posted, so a failing body has already queued work for the main
    // thread.
    if (arg_ == L"throw") throw std::runtime_error("task failed");
  }
  void Done() override {
    trace_.main_steps.push_back(GetCurrentThreadId() == trace_.main_thread ? "done on main" : "done elsewhere");
    // Set last, because the test stops pumping on this flag and then reads main_steps.
    trace_.done = true;
  }

 private:
  Trace& trace_;
  std::wstring arg_;
};

TEST(BackgroundWorker, RunsTheBodyOnItsOwnApartmentThreadAndCompletesOnTheMainThread) {
  BackgroundWorker worker;
  ASSERT_TRUE(worker.Create());
  Trace trace;
  worker.RegisterTask("record", [&](const TaskArgs& a) { return std::make_unique<RecordingWork>(trace, a.Arg1); });
  ASSERT_TRUE(worker.StartBackgroundTask("record", L"x"));
  ASSERT_TRUE(testing::PumpUntil([&] { return trace.done.load(); }));
  EXPECT_NE(trace.execute_thread.load(), trace.main_thread);
  // The first single-threaded apartment of a process counts as its main one.
  EXPECT_TRUE(trace.apartment.load() == APTTYPE_STA || trace.apartment.load() == APTTYPE_MAINSTA)
      << trace.apartment.load();
  // The order matters too: a step posted from the body runs before the completion.
  EXPECT_EQ(trace.main_steps, (std::vector<std::string>{"step", "done on main"}));
  EXPECT_EQ(worker.PendingTasks(), 0);
}

TEST(BackgroundWorker, AFailingBodyStillEndsWithItsCompletion) {
  BackgroundWorker worker;
  ASSERT_TRUE(worker.Create());
  Trace trace;
  worker.RegisterTask("record", [&](const TaskArgs& a) { return std::make_unique<RecordingWork>(trace, a.Arg1); });
  ASSERT_TRUE(worker.StartBackgroundTask("record", L"throw"));
  ASSERT_TRUE(testing::PumpUntil([&] { return trace.done.load(); }));
  EXPECT_EQ(trace.main_steps.back(), "done on main");
}

TEST(BackgroundWorker, DispatchIsByExactName) {
  BackgroundWorker worker;
  ASSERT_TRUE(worker.Create());
  Trace trace;
  worker.RegisterTask(std::string(kTaskOpenShortcut),
                      [&](const TaskArgs& a) { return std::make_unique<RecordingWork>(trace, a.Arg1); });
  // Near misses of the registered name: empty, a different first letter case, a trailing space,
  // all capitals, and a name that was never registered.
  for (const char* name : {"", "openshortcut", "OpenShortcut ", "OPENSHORTCUT", "loadAllIconFile"}) {
    EXPECT_FALSE(worker.StartBackgroundTask(name)) << name;
  }
  // A refused start must not leave a task counted as pending.
  EXPECT_EQ(worker.PendingTasks(), 0);
  EXPECT_TRUE(worker.StartBackgroundTask("OpenShortcut"));
  ASSERT_TRUE(testing::PumpUntil([&] { return trace.done.load(); }));
}

// Two tasks that can only finish together: each waits for the other's signal.
class RendezvousWork final : public TaskWork {
 public:
  RendezvousWork(HANDLE mine, HANDLE other, std::atomic<int>& finished)
      : mine_(mine), other_(other), finished_(finished) {}
  void Execute(TaskContext&) override {
    SetEvent(mine_);
    // Run one after the other, the first task would time out after 10 seconds uncounted and the
    // second would find its signal already set, leaving finished at 1 instead of 2.
    if (WaitForSingleObject(other_, 10000) == WAIT_OBJECT_0) ++finished_;
  }

 private:
  HANDLE mine_;
  HANDLE other_;
  std::atomic<int>& finished_;
};

TEST(BackgroundWorker, TasksRunSideBySide) {
  BackgroundWorker worker;
  ASSERT_TRUE(worker.Create());
  UniqueHandle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle b(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> finished{0};
  worker.RegisterTask("meet", [&](const TaskArgs& args) -> std::unique_ptr<TaskWork> {
    if (args.Arg1 == L"a") return std::make_unique<RendezvousWork>(a.get(), b.get(), finished);
    return std::make_unique<RendezvousWork>(b.get(), a.get(), finished);
  });
  ASSERT_TRUE(worker.StartBackgroundTask("meet", L"a"));
  ASSERT_TRUE(worker.StartBackgroundTask("meet", L"b"));
  // The limit is longer than the 10-second wait inside the tasks, so a failed meeting shows up as
  // a wrong count below rather than as a pump timeout.
  ASSERT_TRUE(testing::PumpUntil([&] { return worker.PendingTasks() == 0; }, 20s));
  EXPECT_EQ(finished.load(), 2);
}

// A task stuck in a system call does not hold the worker's owner up: the worker
// goes away at once and the task's late results are dropped.
TEST(BackgroundWorker, DestroyingTheWorkerDoesNotWaitForRunningTasks) {
  // The event and both flags are declared outside the worker's scope because the task goes on
  // using them after the worker is destroyed.
  UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<bool> body_ended{false};
  std::atomic<bool> saw_closing{false};
  class StuckWork final : public TaskWork {
   public:
    StuckWork(HANDLE release, std::atomic<bool>& ended, std::atomic<bool>& closing)
        : release_(release), ended_(ended), closing_(closing) {}
    void Execute(TaskContext& context) override {
      WaitForSingleObject(release_, 10000);
      closing_ = context.Closing();
      context.PostToMainThread([] { ADD_FAILURE() << "a step ran after the worker was gone"; });
      // Set last, so that once the test sees it, closing_ has been written and the late post has
      // been tried.
      ended_ = true;
    }
    void Done() override { ADD_FAILURE() << "completion ran after the worker was gone"; }

   private:
    HANDLE release_;
    std::atomic<bool>& ended_;
    std::atomic<bool>& closing_;
  };
  {
    BackgroundWorker worker;
    ASSERT_TRUE(worker.Create());
    worker.RegisterTask("stuck", [&](const TaskArgs&) {
      return std::make_unique<StuckWork>(release.get(), body_ended, saw_closing);
    });
    ASSERT_TRUE(worker.StartBackgroundTask("stuck"));
  }
  // Released only after the worker is gone, so everything the task does from here on is late.
  SetEvent(release.get());
  ASSERT_TRUE(testing::PumpUntil([&] { return body_ended.load(); }));
  // Pumping a little longer gives a wrongly delivered step or completion the chance to run and
  // report its failure.
  testing::PumpFor(100ms);
  EXPECT_TRUE(saw_closing.load());
}

}  // namespace
}  // namespace nimbril
