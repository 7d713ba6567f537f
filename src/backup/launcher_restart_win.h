#pragma once
// The launcher's follow-up of a restore: the program's restart path, and a reload
// of the items when the restart could not start the new process.
#include "backup/backups_win.h"

namespace nimbril {

class LauncherView;

class LauncherRestart final : public RestoreFollowUp {
 public:
  explicit LauncherRestart(LauncherView& view) : view_(view) {}
  void Restart() override;
  void ReloadItems() override;

 private:
  LauncherView& view_;
};

}  // namespace nimbril
