#include "worker/background_worker_win.h"

#include <thread>

#include "base/callback_guard.h"
#include "base/window_class_win.h"

namespace nimbril {
namespace {

constexpr UINT kMsgRunStep = WM_APP + 0x310;
constexpr wchar_t kWindowClass[] = L"NimbrilTaskCompletion";

using Step = std::function<void()>;

}  // namespace

// What the task threads share with the worker; outlives it while threads run.
struct BackgroundWorker::Shared {
  std::atomic<bool> closing{false};
  std::atomic<int> pending{0};
  std::mutex window_lock;  // guards window against its destruction while posting
  HWND window = nullptr;

  // Hands the step to the main thread; false (and the step dropped) when the worker
  // has gone away.
  bool Post(Step step) {
    auto owned = std::make_unique<Step>(std::move(step));
    std::lock_guard<std::mutex> lock(window_lock);
    if (!window || !PostMessageW(window, kMsgRunStep, 0, reinterpret_cast<LPARAM>(owned.get()))) {
      return false;
    }
    owned.release();
    return true;
  }
};

namespace {

class ThreadContext final : public TaskContext {
 public:
  explicit ThreadContext(std::shared_ptr<BackgroundWorker::Shared> shared)
      : shared_(std::move(shared)) {}
  bool Closing() const override { return shared_->closing.load(std::memory_order_acquire); }
  void PostToMainThread(Step step) override { shared_->Post(std::move(step)); }

 private:
  std::shared_ptr<BackgroundWorker::Shared> shared_;
};

void RunTask(std::shared_ptr<BackgroundWorker::Shared> shared, std::unique_ptr<TaskWork> work) noexcept {
  GuardCallback([&] {
    // Decoding in the background must never take the processor from the animation.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    {
      ComApartment com(COINIT_APARTMENTTHREADED);
      ThreadContext context(shared);
      GuardCallback([&] { work->Execute(context); });
    }
    // The completion step owns the work from here; without a window it dies here.
    std::shared_ptr<TaskWork> finished(std::move(work));
    const bool posted = shared->Post([finished, shared] {
      GuardCallback([&] { finished->Done(); });
      shared->pending.fetch_sub(1);
    });
    if (!posted) shared->pending.fetch_sub(1);
  });
}

}  // namespace

BackgroundWorker::BackgroundWorker() : shared_(std::make_shared<Shared>()) {}

BackgroundWorker::~BackgroundWorker() {
  shared_->closing.store(true, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(shared_->window_lock);
    shared_->window = nullptr;
  }
  // Steps already queued are freed without running.
  if (window_) {
    MSG msg;
    while (PeekMessageW(&msg, window_.get(), kMsgRunStep, kMsgRunStep, PM_REMOVE)) {
      delete reinterpret_cast<Step*>(msg.lParam);
    }
  }
}

bool BackgroundWorker::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass({kWindowClass, &BackgroundWorker::WindowProc})) return false;
  window_.reset(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr));
  if (!window_) return false;
  std::lock_guard<std::mutex> lock(shared_->window_lock);
  shared_->window = window_.get();
  return true;
}

void BackgroundWorker::RegisterTask(std::string name, TaskFactory factory) {
  factories_[std::move(name)] = std::move(factory);
}

bool BackgroundWorker::StartBackgroundTask(std::string_view name, std::wstring arg1,
                                           std::wstring arg2, std::wstring arg3,
                                           std::wstring arg4) noexcept {
  return GuardCallback(
      [&] {
        const auto entry = factories_.find(name);
        if (name.empty() || entry == factories_.end() || !entry->second) return false;
        TaskArgs args{std::string(name), std::move(arg1), std::move(arg2), std::move(arg3),
                      std::move(arg4)};
        std::unique_ptr<TaskWork> work = entry->second(args);
        if (!work) return false;
        shared_->pending.fetch_add(1);
        try {
          std::thread(RunTask, shared_, std::move(work)).detach();
        } catch (...) {
          shared_->pending.fetch_sub(1);
          return false;
        }
        return true;
      },
      false);
}

void BackgroundWorker::SetClosing() noexcept {
  shared_->closing.store(true, std::memory_order_release);
}

bool BackgroundWorker::Closing() const noexcept {
  return shared_->closing.load(std::memory_order_acquire);
}

int BackgroundWorker::PendingTasks() const noexcept { return shared_->pending.load(); }

LRESULT CALLBACK BackgroundWorker::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == kMsgRunStep) {
    std::unique_ptr<Step> step(reinterpret_cast<Step*>(lp));
    GuardCallback([&] {
      if (step && *step) (*step)();
    });
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace nimbril
