#pragma once
// MakeBackup and RestoreBackup for the running launcher: the backup dialog and the
// way out call them. A restore never loses the arrangement in use: it is kept as a
// ".before-restore" backup first, a damaged backup is refused with a message, and
// no save of the old document can land on the restored file before the restart.
#include <string>

#include "activation/exit_backup.h"
#include "backup/backup_files_win.h"
#include "items/items_store.h"

namespace nimbril {

// What follows a restore: the restart that loads the restored file, and, when the
// new process cannot start, loading it into the launcher that stays.
class RestoreFollowUp {
 public:
  virtual ~RestoreFollowUp() = default;
  // Returns only when the new process could not start.
  virtual void Restart() = 0;
  virtual void ReloadItems() = 0;

 protected:
  RestoreFollowUp() = default;
  RestoreFollowUp(const RestoreFollowUp&) = default;
  RestoreFollowUp& operator=(const RestoreFollowUp&) = default;
};

class Backups final : public ExitBackup {
 public:
  Backups(ItemsStore& store, RestoreFollowUp& follow_up, BackupPlaces places);

  const BackupPlaces& Places() const { return places_; }

  // A stamped copy of the items file; an automatic one prunes the oldest automatic
  // copies, except after a start that could not read the items file. The new
  // backup's path, or empty when none was made.
  std::wstring MakeBackup(bool automatic);
  // Puts the backup in place of the items file (after the checks above) and the
  // icon mirror into the cache, then restarts when asked. Tells the user when it
  // refused. True when the items file holds the backup now.
  bool RestoreBackup(const std::wstring& file, bool restart);

  // ExitBackup.
  void BackupOnExit() override { (void)MakeBackup(true); }

 private:
  ItemsStore& store_;
  RestoreFollowUp& follow_up_;
  BackupPlaces places_;
};

}  // namespace nimbril
