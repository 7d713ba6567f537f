#pragma once
// The backup step of the way out.
namespace nimbril {

class ExitBackup {
 public:
  virtual ~ExitBackup() = default;
  // The automatic backup made when the program ends, when the user enabled it.
  virtual void BackupOnExit() = 0;

 protected:
  ExitBackup() = default;
  ExitBackup(const ExitBackup&) = default;
  ExitBackup& operator=(const ExitBackup&) = default;
};

// Until backups join the launcher nothing is backed up at exit; the backups part will implement ExitBackup.
class NoExitBackup final : public ExitBackup {
 public:
  void BackupOnExit() override {}
};

}  // namespace nimbril
