#pragma once
// The names of the files in the backup folder: the time stamp that makes them sort
// by age, the kinds of backup, and the free name a taken one gives way to.
#include <functional>
#include <string>
#include <string_view>

#include "base/save_names.h"

namespace nimbril {

inline constexpr std::wstring_view kBackupExtension = L".vtb";
inline constexpr std::wstring_view kAutoBackupSuffix = L".auto.vtb";
inline constexpr std::wstring_view kBeforeRestoreSuffix = L".before-restore.vtb";
inline constexpr std::size_t kBackupStampLength = 19;  // "YYYY-MM-DD_HH-MM-SS"

enum class BackupKind {
  kManual,         // made from the backup dialog
  kAutomatic,      // made at exit, pruned to the configured count
  kBeforeRestore,  // the arrangement a restore replaced; never pruned
};

// "2024-03-05_14-07-09": sorting such names as text sorts them by time.
std::wstring BackupStamp(const LocalTimeParts& time);
// True for exactly the stamp pattern: digits, dashes, one underscore, 19 characters.
bool IsBackupStamp(std::wstring_view text);
// The stamp plus the kind's ending, e.g. "2024-03-05_14-07-09.auto.vtb".
std::wstring BackupFileName(const LocalTimeParts& time, BackupKind kind);

// The path itself when no file has it; otherwise " (n)" goes before the last
// extension of the file name, for the smallest n from 1 that is free. Empty when
// no free name was found (an absurdly crowded folder).
using PathExists = std::function<bool(const std::wstring& path)>;
std::wstring UniqueFileName(const std::wstring& path, const PathExists& exists);

}  // namespace nimbril
