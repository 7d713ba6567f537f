/*
 * Keeps a copy of the items file next to it and puts that copy back on request, moving whole files
 * as bytes. The choice itself is made by ChooseApplyItemsSource; a failed read or write here ends
 * in Current.
 */
#include "dialogs/options_snapshot_win.h"

#include <windows.h>

#include "base/file_io.h"

namespace nimbril::dialogs {

bool TakeItemsSnapshot(const std::wstring& items_file) {
  const std::optional<std::string> bytes = ReadFileBytes(items_file);
  if (!bytes || !IsItemsDocument(*bytes)) return false;
  return WriteFileAtomic(ItemsSnapshotPath(items_file), *bytes);
}

ApplyItemsSource RestoreItemsSnapshot(const std::wstring& items_file) {
  const std::optional<std::string> snapshot = ReadFileBytes(ItemsSnapshotPath(items_file));
  const std::optional<std::string> current = ReadFileBytes(items_file);
  if (!snapshot || !current) return ApplyItemsSource::Current;
  if (ChooseApplyItemsSource(*snapshot, *current) != ApplyItemsSource::Snapshot) return ApplyItemsSource::Current;
  // Identical bytes need no write, so the items file is left untouched.
  if (*snapshot == *current) return ApplyItemsSource::Snapshot;
  // The result follows the write: if it fails, the caller is told to lay out the current items.
  return WriteFileAtomic(items_file, *snapshot) ? ApplyItemsSource::Snapshot : ApplyItemsSource::Current;
}

void DeleteItemsSnapshot(const std::wstring& items_file) noexcept {
  // Building the path can throw, which must not leave a noexcept function. A snapshot that is
  // already gone is no error either.
  try {
    DeleteFileW(ItemsSnapshotPath(items_file).c_str());
  } catch (...) {
  }
}

}  // namespace nimbril::dialogs
