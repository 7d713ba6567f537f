/*
 * Makes the decisions about a backup folder from a listing already read: which names to prune,
 * which to show and which have leftover temporary copies. Nothing here touches the disk; callers
 * act on the returned names. Both sorted lists share TextLess, so stamped names come out oldest
 * first.
 */
#include "backup/backup_choices.h"

#include <algorithm>

#include "backup/backup_names.h"
#include "base/save_names.h"
#include "base/text.h"

namespace nimbril {
namespace {

bool EndsWithNoCase(std::wstring_view text, std::wstring_view ending) {
  return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

// Text order without regard to case; names equal but for case keep a fixed order.
bool TextLess(const std::wstring& a, const std::wstring& b) {
  const int by_text = CompareNoCase(a, b);
  return by_text != 0 ? by_text < 0 : a < b;
}

}  // namespace

std::vector<std::wstring> ChooseAutoBackupsToPrune(const std::vector<BackupFolderEntry>& entries, int keep_count) {
  std::vector<std::wstring> automatic;
  for (const BackupFolderEntry& entry : entries) {
    // 19 stamp characters and the 9 of ".auto.vtb" make 28; "2024-03-05_14-07-09.auto (1).vtb" has
    // 32 and drops out. The exact length also keeps the substr below in range.
    if (entry.is_folder || entry.name.size() != kBackupStampLength + kAutoBackupSuffix.size()) continue;
    if (!EndsWithNoCase(entry.name, kAutoBackupSuffix)) continue;
    if (!IsBackupStamp(std::wstring_view(entry.name).substr(0, kBackupStampLength))) continue;
    automatic.push_back(entry.name);
  }
  const std::size_t keep = keep_count > 0 ? static_cast<std::size_t>(keep_count) : 0;
  if (automatic.size() <= keep) return {};
  std::sort(automatic.begin(), automatic.end(), TextLess);
  // Cutting the tail spares the newest: of 23 names with keep 20, the 3 oldest are returned. The
  // early return above keeps this subtraction from wrapping.
  automatic.resize(automatic.size() - keep);
  return automatic;
}

std::vector<std::wstring> BackupListEntries(const std::vector<BackupFolderEntry>& entries) {
  std::vector<std::wstring> names;
  for (const BackupFolderEntry& entry : entries) {
    // A file named just ".vtb" would show as an empty line, so the name must be longer than the
    // ending.
    if (entry.is_folder || entry.name.size() <= kBackupExtension.size()) continue;
    if (!EndsWithNoCase(entry.name, kBackupExtension)) continue;
    names.push_back(entry.name.substr(0, entry.name.size() - kBackupExtension.size()));
  }
  std::sort(names.begin(), names.end(), TextLess);
  return names;
}

std::vector<std::wstring> BackupsWithTemporaryCopies(const std::vector<BackupFolderEntry>& entries) {
  std::vector<std::wstring> targets;
  for (const BackupFolderEntry& entry : entries) {
    if (entry.is_folder) continue;
    // "<target>.<process id>.<tick>.tmp": the target ends before the second dot from the end of the stem.
    const std::size_t tick_dot = entry.name.rfind(L'.', entry.name.size() >= 5 ? entry.name.size() - 5 : 0);
    // The search starts before the ".tmp" dot: in "a.vtb.12.34.tmp" it finds the dot at 8, and the
    // next search finds the one at 5, leaving "a.vtb". A dot at 0 must stop here, or tick_dot - 1
    // would wrap.
    if (tick_dot == std::wstring::npos || tick_dot == 0) continue;
    const std::size_t pid_dot = entry.name.rfind(L'.', tick_dot - 1);
    if (pid_dot == std::wstring::npos) continue;
    const std::wstring target = entry.name.substr(0, pid_dot);
    if (!EndsWithNoCase(target, kBackupExtension) || !ParseTemporaryFileName(target, entry.name)) continue;
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  }
  return targets;
}

bool CopiesEntryWithAttributes(std::uint32_t attributes) {
  // The system's values: read-only, hidden, system, directory, archive, and "normal",
  // which a file carries when it has none of the others.
  constexpr std::uint32_t kPlain = 0x1 | 0x2 | 0x4 | 0x10 | 0x20 | 0x80;
  // One bit outside the mask is enough to refuse: 0x12 (hidden folder) passes, 0x420 (archive plus
  // reparse point) does not.
  return (attributes & ~kPlain) == 0;
}

int ClampBackupSelection(int remembered, std::size_t count) {
  if (count == 0) return -1;
  const int last = static_cast<int>(count) - 1;
  // With 3 entries, a remembered 7 becomes 2 and -1 becomes 0.
  return std::clamp(remembered, 0, last);
}

}  // namespace nimbril
