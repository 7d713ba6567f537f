#include <gtest/gtest.h>

#include <string>

#include "backup/backup_check.h"

namespace nimbril {
namespace {

TEST(BackupCheck, AcceptsOnlyAWholeItemsFile) {
  const std::string good =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"a\"/>\r\n</shortcuts>\r\n";
  const struct {
    std::string bytes;
    BackupCheck expected;
  } cases[] = {
      {good, BackupCheck::kValid},
      {"<shortcuts/>", BackupCheck::kValid},
      {"", BackupCheck::kEmpty},
      {good.substr(0, good.size() / 2), BackupCheck::kNotWellFormed},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), BackupCheck::kNotWellFormed},
      {"<settings><item/></settings>", BackupCheck::kForeignRoot},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBackupBytes(c.bytes), c.expected) << c.bytes;
}

TEST(BackupCheck, RefusesAFileOverTheLimit) {
  EXPECT_EQ(CheckBackupBytes("<shortcuts/>", 11), BackupCheck::kTooLarge);
  EXPECT_EQ(CheckBackupBytes("<shortcuts/>", 12), BackupCheck::kValid);
}

TEST(BackupCheck, EveryRefusalNamesTheBackup) {
  for (BackupCheck check : {BackupCheck::kUnreadable, BackupCheck::kEmpty, BackupCheck::kTooLarge,
                            BackupCheck::kNotWellFormed, BackupCheck::kForeignRoot}) {
    const std::wstring text = WithBackupName(BackupRefusalText(check), L"2024-03-05_14-07-09.auto");
    EXPECT_NE(text.find(L"\"2024-03-05_14-07-09.auto\""), std::wstring::npos) << text;
  }
  EXPECT_EQ(WithBackupName(L"no place", L"n"), L"no place\r\n\r\nn");
}

}  // namespace
}  // namespace nimbril
