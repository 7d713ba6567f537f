#include "dialogs/backup_restore_entry_win.h"

#include <memory>

#include "dialogs/backup_restore_win.h"
#include "dialogs/dialog_keeper_win.h"

namespace nimbril::dialogs {

TfrmKXBackupRestore* BackupDialogOpener::OpenDialog() const {
  return !dialog_lifetime_.expired() && dialog_->hwnd() ? dialog_ : nullptr;
}

void BackupDialogOpener::BackupRestore1Click() {
  if (TfrmKXBackupRestore* open = OpenDialog()) {
    ShowWindow(open->hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(open->hwnd());
    return;
  }
  dialog_ = nullptr;
  auto dialog = std::make_unique<TfrmKXBackupRestore>(backups_);
  if (!dialog->Create()) return;
  auto& kept = static_cast<TfrmKXBackupRestore&>(KeepDialog(std::move(dialog)));
  dialog_ = &kept;
  dialog_lifetime_ = kept.Lifetime();
  kept.Show();
}

}  // namespace nimbril::dialogs
