/*
 * Carries out backups and restores on disk, leaving the choice of names and of files to prune to
 * the plain functions beside it. Making a backup reads the items file whole, writes it under a
 * free stamped name and, for automatic ones, then tidies the folder. Restoring checks the chosen
 * backup, keeps the present items file, replaces it and copies the icons last, so a refusal or a
 * failed keep stops it before the items file is touched.
 */
#include "backup/backup_files_win.h"

#include <windows.h>

#include <optional>

#include "app/paths.h"
#include "base/file_io.h"
#include "base/handles_win.h"

namespace nimbril {
namespace {

// Bounds the recursion of CopyFolder. The top folder is depth 0, so 33 levels are copied and
// anything deeper makes the result false.
constexpr int kMaxFolderDepth = 32;

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder + name;
  return folder + L"\\" + name;
}

// The whole file, or why it cannot be had.
std::optional<std::string> ReadWhole(const std::wstring& path, BackupCheck* why) {
  std::optional<std::string> bytes = ReadFileBytes(path, kMaxBackupBytes);
  if (bytes) return bytes;
  // The failed read gives no reason, so the size is looked up afterwards. If the attributes cannot
  // be had either, the verdict is kUnreadable.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const bool too_large =
      GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
      ((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kMaxBackupBytes;
  if (why) *why = too_large ? BackupCheck::kTooLarge : BackupCheck::kUnreadable;
  return std::nullopt;
}

// Writes the bytes to a free name made from the wanted one, never over a file.
std::wstring WriteUnderFreeName(const std::wstring& wanted, std::string_view bytes) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::wstring target = UniqueFileName(wanted, [](const std::wstring& p) {
      return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    if (target.empty()) return {};
    if (WriteFileAtomic(target, bytes, WriteMode::kCreateNew)) return target;
    // Taken meanwhile (another backup in the same second): the next free name.
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  }
  return {};
}

// Oldest automatic backups beyond the count, and what unfinished writes left behind.
void TidyBackupFolder(const std::wstring& folder, int keep_count) {
  const std::vector<BackupFolderEntry> entries = ListBackupFolder(folder);
  for (const std::wstring& name : ChooseAutoBackupsToPrune(entries, keep_count)) {
    (void)DeleteFileW(InFolder(folder, name).c_str());  // a failure leaves one more; the next exit retries
  }
  for (const std::wstring& target : BackupsWithTemporaryCopies(entries)) {
    // Removes only copies no running process is writing; never takes one as the backup.
    RecoverInterruptedSave(InFolder(folder, target), nullptr, kMaxBackupBytes);
  }
}

bool CopyFolder(const std::wstring& source, const std::wstring& target, int depth) {
  if (depth > kMaxFolderDepth) return false;
  if (!CreateDirectoryW(target.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW found{};
  UniqueFind find(FindFirstFileW(InFolder(source, L"*").c_str(), &found));
  // No match at all counts as a complete copy; another error, such as a missing source folder,
  // does not. The target folder exists by now either way.
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool whole = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // This also leaves out reparse points, so a junction leading back up the tree cannot send the
    // recursion round in a loop.
    if (!CopiesEntryWithAttributes(found.dwFileAttributes)) continue;
    const std::wstring from = InFolder(source, name);
    const std::wstring to = InFolder(target, name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The call stands left of && so that it runs even after an earlier failure; the other way
      // round, one bad file would skip every later subfolder.
      whole = CopyFolder(from, to, depth + 1) && whole;
    } else {
      const std::optional<std::string> bytes = ReadFileBytes(from);
      // An unreadable file is passed over and only marks the copy as incomplete.
      whole = bytes && WriteFileAtomic(to, *bytes) && whole;
    }
  } while (FindNextFileW(find.get(), &found));
  return whole;
}

}  // namespace

BackupPlaces ProgramBackupPlaces() {
  const AppPaths& paths = Paths();
  // The values go in by position and all four are strings, so a swapped pair would still compile;
  // keep the order of the fields in BackupPlaces.
  return {paths.ItemsFile, paths.BackupFolder, paths.BackupIconsFolder, paths.IconsFolder};
}

LocalTimeParts LocalTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::vector<BackupFolderEntry> ListBackupFolder(const std::wstring& folder) {
  std::vector<BackupFolderEntry> entries;
  WIN32_FIND_DATAW found{};
  UniqueFind find(FindFirstFileW(InFolder(folder, L"*").c_str(), &found));
  if (!find) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find.get(), &found));
  return entries;
}

std::wstring MakeBackupFiles(const BackupPlaces& places, const BackupRequest& request) {
  std::wstring made;
  if (ProbeFile(places.items_file) == FileState::kPresent) {
    if (const std::optional<std::string> bytes = ReadWhole(places.items_file, nullptr)) {
      made = WriteUnderFreeName(InFolder(places.backup_folder, BackupFileName(request.time, request.kind)), *bytes);
    }
  }
  // Tidying comes after the write, so the new copy counts towards keep_count: with 20 kept and 20
  // present, the oldest goes. It also runs when no copy was made.
  if (request.kind == BackupKind::kAutomatic && request.prune) {
    TidyBackupFolder(places.backup_folder, request.keep_count);
  }
  return made;
}

bool CopyFolderContents(const std::wstring& source, const std::wstring& target) {
  return CopyFolder(source, target, 0);
}

RestoreResult RestoreBackupFiles(const BackupPlaces& places, const std::wstring& backup_file,
                                 const LocalTimeParts& time) {
  RestoreResult result;
  // The result starts out as kMissing, so a backup whose state cannot be determined is reported
  // that way too.
  if (ProbeFile(backup_file) != FileState::kPresent) return result;
  BackupCheck why = BackupCheck::kUnreadable;
  const std::optional<std::string> backup = ReadWhole(backup_file, &why);
  // The reason from ReadWhole counts only when there are no bytes to check.
  result.check = backup ? CheckBackupBytes(*backup) : why;
  if (result.check != BackupCheck::kValid) {
    result.outcome = RestoreOutcome::kRefused;
    return result;
  }
  // The arrangement in use is kept first; without that copy nothing is replaced.
  switch (ProbeFile(places.items_file)) {
    case FileState::kMissing:
      break;
    // Unknown is not the same as missing: there may be an arrangement here that could not be kept,
    // so the restore stops.
    case FileState::kUnknown:
      result.outcome = RestoreOutcome::kKeepFailed;
      return result;
    case FileState::kPresent: {
      const std::optional<std::string> current = ReadWhole(places.items_file, nullptr);
      if (current) {
        result.kept_copy = WriteUnderFreeName(
            InFolder(places.backup_folder, BackupFileName(time, BackupKind::kBeforeRestore)), *current);
      }
      // An empty path covers both a failed read and a failed write of the copy.
      if (result.kept_copy.empty()) {
        result.outcome = RestoreOutcome::kKeepFailed;
        return result;
      }
      break;
    }
  }
  // The bytes written are the very ones checked above, so a change to the backup file in between
  // has no effect. On failure kept_copy still names the copy already made.
  if (!WriteFileAtomic(places.items_file, *backup)) {
    result.outcome = RestoreOutcome::kWriteFailed;
    return result;
  }
  // A missing or partial mirror still restores the items: missing icons are extracted again.
  (void)CopyFolderContents(places.backup_icons_folder, places.icons_folder);
  result.outcome = RestoreOutcome::kRestored;
  return result;
}

}  // namespace nimbril
