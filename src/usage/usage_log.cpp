/*
 * Ties the counts in memory to their file: Load fills counts_ and ranking_, and RecordUse loads
 * first if needed, then counts, rebuilds the ranking and passes on the whole text.
 */
#include "usage/usage_log.h"

namespace nimbril {

UsageLog::UsageLog(UsageFileAccess& files, std::wstring usage_file)
    : files_(files), usage_file_(std::move(usage_file)) {}

bool UsageLog::Load() {
  if (!recovered_) {
    // Must come before the probe, or a file it could restore would be taken as missing and the
    // counts would start empty.
    files_.RecoverInterruptedSave(usage_file_);
    recovered_ = true;
  }
  switch (files_.Probe(usage_file_)) {
    case FileState::kMissing:
      counts_ = UsageCounts();
      break;
    case FileState::kPresent: {
      const std::optional<std::string> bytes = files_.Read(usage_file_);
      if (!bytes) return false;
      counts_ = UsageCounts::Parse(*bytes);
      break;
    }
    case FileState::kUnknown:
      return false;
  }
  loaded_ = true;
  ranking_ = counts_.ReadUsageRanking();
  return true;
}

bool UsageLog::RecordUse(std::wstring_view path, double now) {
  if (!loaded_ && !Load()) return false;
  if (!counts_.RecordUse(path, now)) return false;
  ranking_ = counts_.ReadUsageRanking();
  files_.Write(usage_file_, counts_.Serialize());
  return true;
}

}  // namespace nimbril
