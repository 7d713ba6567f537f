/*
 * Checks the naming rules for backups: a zero-padded time stamp, an ending for each kind, and a
 * numbered variant when a name is taken. The times are fixed values and the taken names come from
 * a predicate, so the results depend on neither a clock nor a disk.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backup/backup_names.h"

namespace nimbril {
namespace {

TEST(BackupNames, StampSortsByTimeAndIsZeroPadded) {
  EXPECT_EQ(BackupStamp({2024, 3, 5, 14, 7, 9}), L"2024-03-05_14-07-09");
  EXPECT_EQ(BackupStamp({999, 12, 31, 0, 0, 0}), L"0999-12-31_00-00-00");
  // Nine against ten o'clock needs the padding: unpadded, "9-59-59" would sort after "10-00-00"
  // because '9' is greater than '1'.
  EXPECT_LT(BackupStamp({2024, 3, 5, 9, 59, 59}), BackupStamp({2024, 3, 5, 10, 0, 0}));
  EXPECT_LT(BackupStamp({2023, 12, 31, 23, 59, 59}), BackupStamp({2024, 1, 1, 0, 0, 0}));
}

TEST(BackupNames, FileNamesByKind) {
  const LocalTimeParts t{2024, 3, 5, 14, 7, 9};
  EXPECT_EQ(BackupFileName(t, BackupKind::kManual), L"2024-03-05_14-07-09.vtb");
  EXPECT_EQ(BackupFileName(t, BackupKind::kAutomatic), L"2024-03-05_14-07-09.auto.vtb");
  EXPECT_EQ(BackupFileName(t, BackupKind::kBeforeRestore), L"2024-03-05_14-07-09.before-restore.vtb");
}

TEST(BackupNames, RecognisesOnlyTheExactStampPattern) {
  // The one-digit-short, one-digit-long and trailing-blank cases show that the whole text has to
  // match, not just its beginning.
  const struct {
    const wchar_t* text;
    bool stamp;
  } cases[] = {
      {L"2024-03-05_14-07-09", true},   {L"2024-03-05_14-07-0", false},  {L"2024-03-05_14-07-090", false},
      {L"2024-03-05 14-07-09", false},  {L"2024_03-05_14-07-09", false}, {L"2024-03-05_14-07-0x", false},
      {L"2024-03-05_14-07-09 ", false}, {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsBackupStamp(c.text), c.stamp) << c.text;
}

TEST(BackupNames, UniqueFileNameTakesTheFirstFreeNumber) {
  const struct {
    std::set<std::wstring> taken;
    std::wstring path;
    std::wstring expected;
  } cases[] = {
      {{}, L"B\\2024-03-05_14-07-09.vtb", L"B\\2024-03-05_14-07-09.vtb"},
      {{L"B\\2024-03-05_14-07-09.vtb"}, L"B\\2024-03-05_14-07-09.vtb", L"B\\2024-03-05_14-07-09 (1).vtb"},
      {{L"B\\2024-03-05_14-07-09.vtb", L"B\\2024-03-05_14-07-09 (1).vtb"},
       L"B\\2024-03-05_14-07-09.vtb",
       L"B\\2024-03-05_14-07-09 (2).vtb"},
      // The last extension only: the automatic kind keeps ".auto" in the stem.
      {{L"B\\s.auto.vtb"}, L"B\\s.auto.vtb", L"B\\s.auto (1).vtb"},
      // No extension, and a dot in a folder name is not one.
      {{L"B.d\\name"}, L"B.d\\name", L"B.d\\name (1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UniqueFileName(c.path, [&](const std::wstring& p) { return c.taken.count(p) > 0; }), c.expected)
        << c.path;
  }
}

// With a predicate that calls every path taken, an unbounded search would never return. The empty
// string tells the caller that no name was found.
TEST(BackupNames, UniqueFileNameGivesUpOnAFolderWithNoFreeName) {
  EXPECT_EQ(UniqueFileName(L"B\\x.vtb", [](const std::wstring&) { return true; }), L"");
}

}  // namespace
}  // namespace nimbril
