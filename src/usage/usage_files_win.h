#pragma once
// au.ini on disk. Reads happen on the calling thread; writes go to a thread of
// their own, so a click never waits for the disk. Each write replaces the whole file
// atomically and holds every count before it, so when writes pile up only the
// newest needs to land; they land in the order they were asked for.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "usage/usage_log.h"

namespace nimbril {

class WinUsageFiles final : public UsageFileAccess {
 public:
  WinUsageFiles() = default;
  // Lands what is pending, then ends the writer thread.
  ~WinUsageFiles() override;
  WinUsageFiles(const WinUsageFiles&) = delete;
  WinUsageFiles& operator=(const WinUsageFiles&) = delete;

  FileState Probe(const std::wstring& path) override;
  std::optional<std::string> Read(const std::wstring& path) override;
  void Write(const std::wstring& path, std::string bytes) override;
  void FinishWrites() override;
  void RecoverInterruptedSave(const std::wstring& path) override;

  // Writes that failed so far (each loses its counts until the next write lands).
  int FailedWrites() const;

 private:
  struct Pending {
    std::wstring path;
    std::string bytes;
  };
  void Run();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Pending> pending_;
  bool writing_ = false;
  bool stop_ = false;
  int failed_ = 0;
  std::thread thread_;
};

// Now as a local date serial.
double LocalDateSerialNow();

}  // namespace nimbril
