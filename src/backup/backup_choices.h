#pragma once
// Which files of the backup folder the launcher lists and which it prunes.
#include <cstdint>
#include <string>
#include <vector>

namespace nimbril {

struct BackupFolderEntry {
  std::wstring name;  // file name, no folder
  bool is_folder = false;
};

// The automatic backups to delete so that keep_count of them remain, oldest first.
// Only regular files named exactly a stamp + ".auto.vtb" count: renamed copies
// (" (n)"), manual and pre-restore backups, the user's own files and folders are
// never chosen. A negative count keeps none.
std::vector<std::wstring> ChooseAutoBackupsToPrune(const std::vector<BackupFolderEntry>& entries, int keep_count);

// The backups (".vtb" names) whose temporary copies, left by a write that never
// finished, lie in the folder; each name once.
std::vector<std::wstring> BackupsWithTemporaryCopies(const std::vector<BackupFolderEntry>& entries);

// Whether copying a folder's contents takes an entry with these file attributes:
// only plain files and folders (read-only, hidden, system, archive allowed); links,
// offline, temporary, encrypted and other special entries stay behind.
bool CopiesEntryWithAttributes(std::uint32_t attributes);

// The dialog's list: every file ending in ".vtb", without that ending, sorted as
// text (oldest first).
std::vector<std::wstring> BackupListEntries(const std::vector<BackupFolderEntry>& entries);

// The selection after the list was filled again: the remembered index within the
// list's bounds; -1 for an empty list.
int ClampBackupSelection(int remembered, std::size_t count);

}  // namespace nimbril
