#pragma once
// Opening the backup and restore dialog from the menus.
namespace nimbril {

class BackupDialogEntry {
 public:
  virtual ~BackupDialogEntry() = default;
  virtual bool Available() const = 0;
  // BackupRestore1Click: creates the backup dialog when there is none, brings it to the front.
  virtual void BackupRestore1Click() = 0;

 protected:
  BackupDialogEntry() = default;
  BackupDialogEntry(const BackupDialogEntry&) = default;
  BackupDialogEntry& operator=(const BackupDialogEntry&) = default;
};

// Until the backup dialog joins the launcher its rows stay disabled; the backups part will implement BackupDialogEntry.
class NoBackupDialogEntry final : public BackupDialogEntry {
 public:
  bool Available() const override { return false; }
  void BackupRestore1Click() override {}
};

}  // namespace nimbril
