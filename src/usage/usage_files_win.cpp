/*
 * Saves through one background thread and a single slot, pending_, so a caller need not wait for
 * the disk and a newer save replaces one not yet begun. lock_ guards the slot, the flags and the
 * failure count; wake_ rouses the thread, and idle_ tells waiters that nothing is queued or being
 * written.
 */
#include "usage/usage_files_win.h"

#include <windows.h>

#include <chrono>

#include "base/callback_guard.h"

namespace nimbril {
namespace {
// A disk that does not answer must not hold the way out for ever.
constexpr std::chrono::seconds kFinishTimeout{10};
}  // namespace

WinUsageFiles::~WinUsageFiles() {
  {
    std::unique_lock<std::mutex> guard(lock_);
    idle_.wait_for(guard, kFinishTimeout, [this] { return !pending_ && !writing_; });
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

FileState WinUsageFiles::Probe(const std::wstring& path) { return ProbeFile(path); }

std::optional<std::string> WinUsageFiles::Read(const std::wstring& path) {
  return ReadFileBytes(path, 16u << 20);
}

void WinUsageFiles::Write(const std::wstring& path, std::string bytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The thread starts with the first write; if that fails, each later write tries again.
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (...) {
        // No thread to be had: the write lands on this one.
      }
    }
    if (thread_.joinable()) {
      pending_ = Pending{path, std::move(bytes)};
      wake_.notify_one();
      return;
    }
  }
  // Reached only without a writer thread, so bytes has not been moved from. The lock is free
  // during the disk work.
  if (!WriteFileAtomic(path, bytes)) {
    std::lock_guard<std::mutex> guard(lock_);
    ++failed_;
  }
}

void WinUsageFiles::FinishWrites() {
  std::unique_lock<std::mutex> guard(lock_);
  idle_.wait_for(guard, kFinishTimeout, [this] { return !pending_ && !writing_; });
}

void WinUsageFiles::RecoverInterruptedSave(const std::wstring& path) {
  nimbril::RecoverInterruptedSave(path, &IsCompleteUsageFile, 16u << 20);
}

int WinUsageFiles::FailedWrites() const {
  std::lock_guard<std::mutex> guard(lock_);
  return failed_;
}

void WinUsageFiles::Run() {
  GuardCallback([this] {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return stop_ || pending_.has_value(); });
      if (!pending_) return;  // stopping with nothing left
      Pending next = std::move(*pending_);
      pending_.reset();
      // Set under the same lock that empties the slot, so FinishWrites cannot find both clear
      // while this write is still due.
      writing_ = true;
      guard.unlock();
      const bool written = GuardCallback([&] { return WriteFileAtomic(next.path, next.bytes); }, false);
      guard.lock();
      writing_ = false;
      if (!written) ++failed_;
      // A save queued during the write keeps the waiters asleep until it too is done.
      if (!pending_) idle_.notify_all();
    }
  });
}

double LocalDateSerialNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return DateSerial(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

}  // namespace nimbril
