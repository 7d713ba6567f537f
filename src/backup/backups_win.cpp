#include "backup/backups_win.h"

#include "app/language.h"
#include "app/message_box.h"
#include "app/settings_values.h"
#include "base/path_util.h"

namespace nimbril {
namespace {

constexpr wchar_t kKeepFailedText[] =
    L"The current arrangement could not be kept as a backup, so the backup \"%s\" was not restored.";
constexpr wchar_t kWriteFailedText[] =
    L"The backup \"%s\" could not be put in place. The current arrangement is unchanged.";

// The name the dialog lists: the file name without ".vtb".
std::wstring ShownName(const std::wstring& file) {
  std::wstring name(FileNamePart(file));
  if (name.size() > kBackupExtension.size()) name.resize(name.size() - kBackupExtension.size());
  return name;
}

void Tell(std::wstring_view text, const std::wstring& file) {
  (void)ShowMessageBox(WithBackupName(Translate(text), ShownName(file)), kMessageError);
}

}  // namespace

Backups::Backups(ItemsStore& store, RestoreFollowUp& follow_up, BackupPlaces places)
    : store_(store), follow_up_(follow_up), places_(std::move(places)) {}

std::wstring Backups::MakeBackup(bool automatic) {
  // The copy is of the file: a change whose earlier save failed gets another chance first.
  (void)store_.SaveItemsIfModified();
  BackupRequest request;
  request.kind = automatic ? BackupKind::kAutomatic : BackupKind::kManual;
  request.time = LocalTimeNow();
  request.keep_count = CurrentSettings().AutoBackupThemeCount;
  // Exits after a start that could not read the arrangement never rotate the good copies out.
  const ItemsOpenResult opened = store_.open_result();
  request.prune = opened != ItemsOpenResult::kKeptAside && opened != ItemsOpenResult::kUnreadable;
  return MakeBackupFiles(places_, request);
}

bool Backups::RestoreBackup(const std::wstring& file, bool restart) {
  // Changes not yet on disk go into the arrangement the restore keeps aside; then the
  // old document may never be written again.
  (void)store_.SaveItemsIfModified();
  store_.StopSavesForRestore();
  const RestoreResult result = RestoreBackupFiles(places_, file, LocalTimeNow());
  switch (result.outcome) {
    case RestoreOutcome::kMissing:
      store_.AllowSavesAgain();
      return false;
    case RestoreOutcome::kRefused:
      store_.AllowSavesAgain();
      Tell(BackupRefusalText(result.check), file);
      return false;
    case RestoreOutcome::kKeepFailed:
      store_.AllowSavesAgain();
      Tell(kKeepFailedText, file);
      return false;
    case RestoreOutcome::kWriteFailed:
      store_.AllowSavesAgain();
      Tell(kWriteFailedText, file);
      return false;
    case RestoreOutcome::kRestored:
      break;
  }
  if (restart) follow_up_.Restart();
  // No restart, or the new process did not start: this launcher shows the restored file.
  store_.AllowSavesAgain();
  follow_up_.ReloadItems();
  return true;
}

}  // namespace nimbril
