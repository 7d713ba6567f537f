#pragma once
// BackupRestore1Click for the menus: opens the backup dialog, or brings the open one
// to the front.
#include <memory>

#include "backup/backups_win.h"
#include "menus/backup_dialog_entry.h"

namespace nimbril::dialogs {

class TfrmKXBackupRestore;

class BackupDialogOpener final : public BackupDialogEntry {
 public:
  explicit BackupDialogOpener(Backups& backups) : backups_(backups) {}

  bool Available() const override { return true; }
  void BackupRestore1Click() override;
  // The open dialog, or null.
  TfrmKXBackupRestore* OpenDialog() const;

 private:
  Backups& backups_;
  TfrmKXBackupRestore* dialog_ = nullptr;  // owned by the dialog keeper while open
  std::weak_ptr<const int> dialog_lifetime_;
};

}  // namespace nimbril::dialogs
