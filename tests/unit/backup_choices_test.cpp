#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "backup/backup_choices.h"

namespace nimbril {
namespace {

std::vector<BackupFolderEntry> AutoBackups(int count) {
  std::vector<BackupFolderEntry> entries;
  for (int i = 0; i < count; ++i) {
    wchar_t name[64];
    std::swprintf(name, 64, L"2024-01-%02d_10-00-00.auto.vtb", i + 1);
    entries.push_back({name, false});
  }
  return entries;
}

// Files the pruning must never take, whatever the count.
const std::vector<BackupFolderEntry> kNeverChosen = {
    {L"2020-01-01_00-00-00 (1).auto.vtb", false},      // a renamed copy
    {L"2020-01-01_00-00-00.vtb", false},               // manual
    {L"2020-01-01_00-00-00.before-restore.vtb", false},
    {L"2020-01-01_00-00-00.auto.vtb", true},           // a folder of that name
    {L"mine.auto.vtb", false},                         // the user's own file
    {L"notes.txt", false},
    {L"Icons", true},
    {L"2020-01-01_00-00-00.auto.vtb.123.456.tmp", false},  // a save in progress
};

TEST(BackupPruning, KeepsTheNewestAndNeverTouchesOtherNames) {
  const struct {
    int present;
    int keep;
    std::size_t deleted;
  } cases[] = {{22, 20, 2}, {20, 20, 0}, {21, 20, 1}, {3, 20, 0}, {5, 0, 5}, {5, -3, 5}, {0, 0, 0}};
  for (const auto& c : cases) {
    std::vector<BackupFolderEntry> entries = kNeverChosen;
    const std::vector<BackupFolderEntry> automatic = AutoBackups(c.present);
    // Listed newest first: the choice must not depend on the folder's order.
    entries.insert(entries.end(), automatic.rbegin(), automatic.rend());
    const std::vector<std::wstring> chosen = ChooseAutoBackupsToPrune(entries, c.keep);
    ASSERT_EQ(chosen.size(), c.deleted) << c.present << " keep " << c.keep;
    for (std::size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(chosen[i], automatic[i].name);
  }
}

TEST(BackupPruning, NameCaseDoesNotHideAnAutomaticBackup) {
  const std::vector<BackupFolderEntry> entries = {{L"2024-01-01_10-00-00.AUTO.VTB", false},
                                                  {L"2024-01-02_10-00-00.auto.vtb", false}};
  EXPECT_EQ(ChooseAutoBackupsToPrune(entries, 1), std::vector<std::wstring>{L"2024-01-01_10-00-00.AUTO.VTB"});
}

TEST(BackupList, ShowsEveryVtbFileWithoutItsEndingOldestFirst) {
  const std::vector<BackupFolderEntry> entries = {
      {L"2024-03-05_14-07-09.vtb", false},        {L"2024-03-05_14-07-09.auto.vtb", false},
      {L"2023-01-01_00-00-00.vtb", false},        {L"2024-03-05_14-07-09 (1).vtb", false},
      {L"Icons", true},                           {L"folder.vtb", true},
      {L"notes.txt", false},                      {L".vtb", false},
      {L"x.vtb.1.2.tmp", false},
  };
  const std::vector<std::wstring> expected = {L"2023-01-01_00-00-00", L"2024-03-05_14-07-09",
                                              L"2024-03-05_14-07-09 (1)", L"2024-03-05_14-07-09.auto"};
  EXPECT_EQ(BackupListEntries(entries), expected);
}

TEST(BackupList, SelectionStaysWithinTheList) {
  const struct {
    int remembered;
    std::size_t count;
    int expected;
  } cases[] = {
      {2, 5, 2},   // unchanged
      {4, 4, 3},   // the last entry was deleted: the new last one
      {-1, 3, 0},  // nothing was selected
      {0, 0, -1},  // the list is empty
      {7, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ClampBackupSelection(c.remembered, c.count), c.expected);
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

TEST(BackupTemporaries, FindsTheBackupsOfUnfinishedWrites) {
  const std::vector<BackupFolderEntry> entries = {
      {L"2024-01-01_08-00-00.auto.vtb.1234.5678.tmp", false},
      {L"2024-01-01_08-00-00.auto.vtb.99.1.tmp", false},  // the same backup once
      {L"2024-01-02_08-00-00.VTB.1.2.TMP", false},
      {L"2024-01-01_08-00-00.auto.vtb", false},           // a backup itself
      {L"notes.txt.1.2.tmp", false},                      // not a backup's
      {L"x.vtb.a.2.tmp", false},                          // not a temporary name
      {L"x.vtb.1.2.tmp", true},                           // a folder
      {L".tmp", false},
      {L"a.b", false},
  };
  const std::vector<std::wstring> expected = {L"2024-01-01_08-00-00.auto.vtb", L"2024-01-02_08-00-00.VTB"};
  EXPECT_EQ(BackupsWithTemporaryCopies(entries), expected);
}

TEST(BackupFolderCopy, TakesPlainFilesAndFoldersOnly) {
  const struct {
    std::uint32_t attributes;
    bool copied;
  } cases[] = {
      {0x20, true},      // archive
      {0x80, true},      // normal: no other attribute
      {0x10, true},      // folder
      {0x1 | 0x2 | 0x4 | 0x20, true},
      {0x400, false},    // reparse point: a link that may lead anywhere
      {0x10 | 0x400, false},
      {0x100, false},    // temporary
      {0x1000, false},   // offline
      {0x4000, false},   // encrypted
  };
  for (const auto& c : cases) EXPECT_EQ(CopiesEntryWithAttributes(c.attributes), c.copied) << c.attributes;
}

}  // namespace
}  // namespace nimbril
