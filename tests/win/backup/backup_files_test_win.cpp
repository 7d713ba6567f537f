/*
 * Runs MakeBackupFiles and RestoreBackupFiles on real files in a temporary folder. Each test sets
 * up a DataFolder, writes the items file, backups and icons its case needs, and calls one of the
 * two functions with a fixed time, so the names of new files are known beforehand. The results are
 * then checked through the returned value, the bytes of the files and, in many tests, the complete
 * sorted listing of the backup folder, where a forgotten temporary file would show up as an extra
 * name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backup/backup_files_win.h"
#include "support/test_support_win.h"

namespace nimbril {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Stands for the live arrangement, and kSaved below for the backed-up one. They differ in one
// caption, so the bytes show which of them a file holds.
constexpr char kCurrent[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"now\"/>\r\n</shortcuts>\r\n";
constexpr char kSaved[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"then\"/>\r\n</shortcuts>\r\n";
// Becomes the stamp 2024-03-05_14-07-09, with single digits padded to two. It is later than the
// January 2024 backups the tests write, so a file made at this time is the newest.
const LocalTimeParts kTime{2024, 3, 5, 14, 7, 9};

// Creates the three folders but no items file, because some tests are about its absence. A test
// that needs one writes it itself.
struct DataFolder {
  TempDir dir;
  BackupPlaces places;
  DataFolder() {
    places.items_file = dir / L"items.xml";
    places.backup_folder = dir / L"Backup\\";
    places.backup_icons_folder = dir / L"Backup\\Icons\\";
    places.icons_folder = dir / L"Icons\\";
    CreateDirectoryW(places.backup_folder.c_str(), nullptr);
    // Lies inside the backup folder, which is why "Icons" appears in the expected listings.
    CreateDirectoryW(places.backup_icons_folder.c_str(), nullptr);
    CreateDirectoryW(places.icons_folder.c_str(), nullptr);
  }
  std::vector<std::wstring> BackupNames() const {
    std::vector<std::wstring> names;
    for (const BackupFolderEntry& e : ListBackupFolder(places.backup_folder)) names.push_back(e.name);
    // Sorted so that the expected lists do not depend on the order in which the folder is read.
    // They have to be in plain character order as well.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(MakeBackupFiles, CopiesTheItemsFileExactlyAndLeavesNoTemporaryFile) {
  DataFolder data;
  std::string bytes(kCurrent);
  // The length 3 is passed because the piece starts with a zero byte, which would otherwise end
  // the string at once. A copy made as text would stop or change at these bytes.
  bytes += std::string("\0\xff\xfe", 3);  // a copy, not a re-encoding
  ASSERT_TRUE(WriteBytes(data.places.items_file, bytes));
  BackupRequest request{BackupKind::kManual, kTime};
  EXPECT_EQ(MakeBackupFiles(data.places, request), data.places.backup_folder + L"2024-03-05_14-07-09.vtb");
  // The same time a second time: the name is taken, so " (1)" is added and the first backup is not
  // overwritten.
  EXPECT_EQ(MakeBackupFiles(data.places, request), data.places.backup_folder + L"2024-03-05_14-07-09 (1).vtb");
  EXPECT_EQ(ReadBytes(data.places.backup_folder + L"2024-03-05_14-07-09.vtb"), bytes);
  EXPECT_EQ(ReadBytes(data.places.backup_folder + L"2024-03-05_14-07-09 (1).vtb"), bytes);
  // " (1)" comes before ".vtb" because a space sorts before a dot.
  const std::vector<std::wstring> expected = {L"2024-03-05_14-07-09 (1).vtb", L"2024-03-05_14-07-09.vtb", L"Icons"};
  EXPECT_EQ(data.BackupNames(), expected);
}

TEST(MakeBackupFiles, AutomaticBackupsArePrunedToTheCountOnlyWhenAllowed) {
  for (const bool prune : {true, false}) {
    DataFolder data;
    ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
    std::vector<std::wstring> old;
    for (int day = 1; day <= 22; ++day) {
      wchar_t name[64];
      swprintf(name, 64, L"2024-01-%02d_08-00-00.auto.vtb", day);
      old.push_back(name);
      ASSERT_TRUE(WriteBytes(data.places.backup_folder + name, kSaved));
    }
    // Two files that pruning must leave alone although they are in the same folder: a manual
    // backup older than all the others, and an ".auto.vtb" file whose name has no time stamp.
    ASSERT_TRUE(WriteBytes(data.places.backup_folder + L"2020-01-01_00-00-00.vtb", kSaved));
    ASSERT_TRUE(WriteBytes(data.places.backup_folder + L"mine.auto.vtb", kSaved));
    BackupRequest request{BackupKind::kAutomatic, kTime, 20, prune};
    ASSERT_FALSE(MakeBackupFiles(data.places, request).empty());
    // With 22 old automatic backups and the new one there are 23, and a limit of 20 removes the
    // three oldest, January 1 to 3. The new backup therefore counts towards the limit. Without
    // permission to prune, all 22 stay.
    std::vector<std::wstring> expected(old.begin() + (prune ? 3 : 0), old.end());
    expected.insert(expected.begin(), L"2020-01-01_00-00-00.vtb");
    expected.push_back(L"2024-03-05_14-07-09.auto.vtb");
    expected.push_back(L"Icons");
    expected.push_back(L"mine.auto.vtb");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(data.BackupNames(), expected) << "prune " << prune;
  }
}

TEST(MakeBackupFiles, AnExitRemovesWhatUnfinishedBackupWritesLeft) {
  DataFolder data;
  ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
  // Process 4294967290 is not running: its write will never finish.
  ASSERT_TRUE(WriteBytes(data.places.backup_folder + L"2024-01-01_08-00-00.auto.vtb.4294967290.7.tmp", "half"));
  // Ends like a leftover of an unfinished write, but the part before that is not a backup's name,
  // so the file is treated as somebody else's and kept.
  ASSERT_TRUE(WriteBytes(data.places.backup_folder + L"notes.txt.4294967290.7.tmp", "mine"));
  BackupRequest request{BackupKind::kAutomatic, kTime, 20, true};
  ASSERT_FALSE(MakeBackupFiles(data.places, request).empty());
  const std::vector<std::wstring> expected = {L"2024-03-05_14-07-09.auto.vtb", L"Icons",
                                              L"notes.txt.4294967290.7.tmp"};
  EXPECT_EQ(data.BackupNames(), expected);
}

TEST(MakeBackupFiles, WithoutAnItemsFileOnlyPrunes) {
  DataFolder data;
  ASSERT_TRUE(WriteBytes(data.places.backup_folder + L"2024-01-01_08-00-00.auto.vtb", kSaved));
  // A limit of 0 keeps no automatic backup. With no items file to copy, the function returns an
  // empty path, yet the pruning still takes place.
  BackupRequest request{BackupKind::kAutomatic, kTime, 0, true};
  EXPECT_EQ(MakeBackupFiles(data.places, request), L"");
  EXPECT_EQ(data.BackupNames(), std::vector<std::wstring>{L"Icons"});
}

TEST(RestoreBackupFiles, ARefusedBackupChangesNoByte) {
  // Four ways to be unusable: an empty file, a document cut after 50 characters, just before the
  // ">" of <shortcuts>, a file that starts like a PNG image, and well-formed XML with a different
  // root element.
  const std::string cases[] = {"", std::string(kSaved).substr(0, 50), "\x89PNG\r\n\x1a\n", "<settings/>"};
  for (const std::string& broken : cases) {
    DataFolder data;
    ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
    // The same file name with different contents in the two icon folders shows whether icons were
    // copied before the backup was found unusable.
    ASSERT_TRUE(WriteBytes(data.places.backup_icons_folder + L"a.png", "mirror"));
    ASSERT_TRUE(WriteBytes(data.places.icons_folder + L"a.png", "cache"));
    const std::wstring backup = data.places.backup_folder + L"2024-01-01_08-00-00.vtb";
    ASSERT_TRUE(WriteBytes(backup, broken));
    const RestoreResult result = RestoreBackupFiles(data.places, backup, kTime);
    EXPECT_EQ(result.outcome, RestoreOutcome::kRefused);
    EXPECT_NE(result.check, BackupCheck::kValid);
    EXPECT_EQ(ReadBytes(data.places.items_file), kCurrent);
    EXPECT_EQ(ReadBytes(backup), broken);
    EXPECT_EQ(ReadBytes(data.places.icons_folder + L"a.png"), "cache");
    // The list has no ".before-restore" file: the check of the backup comes before the current
    // arrangement is copied aside.
    const std::vector<std::wstring> expected = {L"2024-01-01_08-00-00.vtb", L"Icons"};
    EXPECT_EQ(data.BackupNames(), expected);
  }
}

TEST(RestoreBackupFiles, KeepsTheCurrentArrangementAndCopiesTheMirrorWithSubfolders) {
  DataFolder data;
  ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
  const std::wstring backup = data.places.backup_folder + L"2024-01-01_08-00-00.auto.vtb";
  ASSERT_TRUE(WriteBytes(backup, kSaved));
  ASSERT_TRUE(WriteBytes(data.places.backup_icons_folder + L"a.png", "mirror a"));
  // The icons folder has no such subfolder, so the restore has to create it before it can copy
  // f.png.
  ASSERT_TRUE(CreateDirectoryW((data.places.backup_icons_folder + L"Folders").c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(data.places.backup_icons_folder + L"Folders\\f.png", "mirror f"));
  ASSERT_TRUE(WriteBytes(data.places.icons_folder + L"a.png", "cache a"));
  // Has no counterpart in the mirror. It must survive, because icons are copied over the existing
  // folder and do not replace it as a whole.
  ASSERT_TRUE(WriteBytes(data.places.icons_folder + L"b.png", "cache b"));

  const RestoreResult result = RestoreBackupFiles(data.places, backup, kTime);
  ASSERT_EQ(result.outcome, RestoreOutcome::kRestored);
  // Named after the time passed in, not after the backup being restored.
  EXPECT_EQ(result.kept_copy, data.places.backup_folder + L"2024-03-05_14-07-09.before-restore.vtb");
  EXPECT_EQ(ReadBytes(result.kept_copy), kCurrent);
  EXPECT_EQ(ReadBytes(data.places.items_file), kSaved);
  // The backup is copied and not moved, so it can be restored again.
  EXPECT_EQ(ReadBytes(backup), kSaved);
  EXPECT_EQ(ReadBytes(data.places.icons_folder + L"a.png"), "mirror a");
  EXPECT_EQ(ReadBytes(data.places.icons_folder + L"b.png"), "cache b");
  EXPECT_EQ(ReadBytes(data.places.icons_folder + L"Folders\\f.png"), "mirror f");
  // The kept copy is listed and no temporary file is left behind.
  const std::vector<std::wstring> expected = {L"2024-01-01_08-00-00.auto.vtb",
                                              L"2024-03-05_14-07-09.before-restore.vtb", L"Icons"};
  EXPECT_EQ(data.BackupNames(), expected);
}

TEST(RestoreBackupFiles, NothingIsRestoredWhenTheCurrentArrangementCannotBeKept) {
  DataFolder data;
  ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
  // The backup lies outside the backup folder, so it stays readable when the next lines point that
  // folder at a path that does not exist. What fails is then the copy of the current arrangement,
  // and the items file must not have been touched by that time.
  const std::wstring backup = data.dir / L"elsewhere.vtb";
  ASSERT_TRUE(WriteBytes(backup, kSaved));
  data.places.backup_folder = data.dir / L"missing\\";
  EXPECT_EQ(RestoreBackupFiles(data.places, backup, kTime).outcome, RestoreOutcome::kKeepFailed);
  EXPECT_EQ(ReadBytes(data.places.items_file), kCurrent);
}

TEST(RestoreBackupFiles, AMissingBackupDoesNothing) {
  DataFolder data;
  ASSERT_TRUE(WriteBytes(data.places.items_file, kCurrent));
  EXPECT_EQ(RestoreBackupFiles(data.places, data.places.backup_folder + L"gone.vtb", kTime).outcome,
            RestoreOutcome::kMissing);
  EXPECT_EQ(ReadBytes(data.places.items_file), kCurrent);
}

TEST(RestoreBackupFiles, WithoutAnItemsFileTheBackupSimplyTakesItsPlace) {
  DataFolder data;
  const std::wstring backup = data.places.backup_folder + L"2024-01-01_08-00-00.vtb";
  ASSERT_TRUE(WriteBytes(backup, kSaved));
  const RestoreResult result = RestoreBackupFiles(data.places, backup, kTime);
  EXPECT_EQ(result.outcome, RestoreOutcome::kRestored);
  // There was nothing to keep, so an empty path here does not mean failure. Code that uses
  // kept_copy has to expect it even after a successful restore.
  EXPECT_TRUE(result.kept_copy.empty());
  EXPECT_EQ(ReadBytes(data.places.items_file), kSaved);
}

}  // namespace
}  // namespace nimbril
