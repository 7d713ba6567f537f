#pragma once
// The backup folder on disk: making a copy of the items file, pruning the automatic
// copies, and putting a copy back. Every file is written whole under a temporary
// name (which never ends in ".vtb") and swapped in, so a half-written backup is
// never listed, counted or restored.
#include <string>
#include <vector>

#include "backup/backup_check.h"
#include "backup/backup_choices.h"
#include "backup/backup_names.h"

namespace nimbril {

struct BackupPlaces {
  std::wstring items_file;
  std::wstring backup_folder;        // ends with a backslash
  std::wstring backup_icons_folder;  // the icon mirror
  std::wstring icons_folder;         // the icon cache
};

// The places of this program's data folder.
BackupPlaces ProgramBackupPlaces();
LocalTimeParts LocalTimeNow();

// The files and folders directly inside the folder; empty when it cannot be listed.
std::vector<BackupFolderEntry> ListBackupFolder(const std::wstring& folder);

struct BackupRequest {
  BackupKind kind = BackupKind::kManual;
  LocalTimeParts time{};
  // Automatic backups: how many to keep, and whether the old ones may go at all.
  int keep_count = 20;
  bool prune = true;
};

// Copies the items file (when there is one) to a free stamped name and, for an
// automatic backup, prunes the oldest automatic ones and removes the temporary
// copies unfinished backup writes left. The new backup's path, or
// empty when no copy was made.
std::wstring MakeBackupFiles(const BackupPlaces& places, const BackupRequest& request);

// Creates the target folder when missing and copies every plain file of the source
// into it, replacing files of the same name, and each subfolder into one of the
// same name. False when something could not be copied (the rest still is).
[[nodiscard]] bool CopyFolderContents(const std::wstring& source, const std::wstring& target);

enum class RestoreOutcome {
  kMissing,         // the backup is not there: nothing done
  kRefused,         // the backup is not a whole items file: nothing done
  kKeepFailed,      // the current arrangement could not be kept: nothing done
  kWriteFailed,     // the items file could not be replaced: it is as it was
  kRestored,
};

struct RestoreResult {
  RestoreOutcome outcome = RestoreOutcome::kMissing;
  BackupCheck check = BackupCheck::kValid;
  std::wstring kept_copy;  // where the replaced arrangement went; empty when there was none
};

// Checks the backup, keeps the current items file as stamp + ".before-restore.vtb",
// replaces the items file with the backup and copies the icon mirror into the cache.
RestoreResult RestoreBackupFiles(const BackupPlaces& places, const std::wstring& backup_file,
                                 const LocalTimeParts& time);

}  // namespace nimbril
