#pragma once
// The usage file and its counts: RecordUse counts a start in memory and hands the
// whole file to be written at once; the ranking the arranging reads follows every
// count. A file that is there but cannot be read is never written over: until it
// reads, starts are not counted.
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "usage/usage_counts.h"

namespace nimbril {

// UsageFile: this name in DataFolder.
inline constexpr wchar_t kUsageFileName[] = L"au.ini";

// The file operations the log needs; the Windows side does them for real.
class UsageFileAccess {
 public:
  virtual ~UsageFileAccess() = default;
  virtual FileState Probe(const std::wstring& path) = 0;
  // nullopt when the file cannot be read.
  virtual std::optional<std::string> Read(const std::wstring& path) = 0;
  // Replaces the file atomically with the bytes, now or soon; writes land in the
  // order they were asked for.
  virtual void Write(const std::wstring& path, std::string bytes) = 0;
  // Returns once every write asked for has landed (or failed).
  virtual void FinishWrites() {}
  // Takes a complete temporary copy left by an interrupted save as the missing
  // file, and removes stale temporary copies.
  virtual void RecoverInterruptedSave(const std::wstring& path) {}
};

class UsageLog {
 public:
  UsageLog(UsageFileAccess& files, std::wstring usage_file);
  UsageLog(const UsageLog&) = delete;
  UsageLog& operator=(const UsageLog&) = delete;

  // Reads the file (a missing one counts as empty). False while it is there but
  // cannot be read; RecordUse tries again.
  bool Load();
  bool loaded() const { return loaded_; }

  // RecordUse: counts one start of path at `now` (a local date serial) and writes
  // the file. False when nothing was counted (a blank path, or a file that cannot
  // be read).
  bool RecordUse(std::wstring_view path, double now);

  // The ranking as of the last count; the same object for the log's whole life.
  const UsageRanking& Ranking() const { return ranking_; }
  const UsageCounts& Counts() const { return counts_; }
  const std::wstring& usage_file() const { return usage_file_; }

  void FinishWrites() { files_.FinishWrites(); }

 private:
  UsageFileAccess& files_;
  std::wstring usage_file_;
  UsageCounts counts_;
  UsageRanking ranking_;
  bool loaded_ = false;
  bool recovered_ = false;
};

}  // namespace nimbril
