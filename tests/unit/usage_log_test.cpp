/*
 * Exercises UsageLog against an in-memory file store that can pretend to be locked or unreachable,
 * so the tests can count writes and compare stored bytes. A use goes from RecordUse through the
 * counts into the stored bytes, and a second log loads them again. The cases share one rule:
 * unless the state of the existing file is known and its contents can be read, nothing is counted
 * or written.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "usage/usage_log.h"

namespace nimbril {
namespace {

const std::wstring kFile = L"C:\\Data\\au.ini";
const double kNow = DateSerial(2026, 3, 2, 10);

class FakeUsageFiles final : public UsageFileAccess {
 public:
  FileState Probe(const std::wstring& path) override {
    // The flag is tested before the map, so even a stored file reports kUnknown. That answer
    // differs from kMissing: a missing file lets a new log start empty, an unknown one does not.
    if (unknown) return FileState::kUnknown;
    return files.count(path) ? FileState::kPresent : FileState::kMissing;
  }
  std::optional<std::string> Read(const std::wstring& path) override {
    if (locked) return std::nullopt;
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::wstring& path, std::string bytes) override {
    ++writes;
    files[path] = std::move(bytes);
  }

  std::map<std::wstring, std::string> files;
  bool locked = false;
  bool unknown = false;
  int writes = 0;
};

TEST(UsageLogTest, EachStartIsWrittenAndTheRankingFollows) {
  FakeUsageFiles files;
  UsageLog log(files, kFile);
  ASSERT_TRUE(log.Load());
  ASSERT_TRUE(log.RecordUse(L"C:\\b.exe", kNow));
  ASSERT_TRUE(log.RecordUse(L"C:\\a.exe", kNow));
  ASSERT_TRUE(log.RecordUse(L"C:\\a.exe", kNow));
  EXPECT_EQ(files.writes, 3);
  ASSERT_EQ(log.Ranking().size(), 2u);
  EXPECT_EQ(log.Ranking().Entries()[0].key, L"C:\\a.exe");
  // A new run reads what the last one wrote.
  UsageLog next(files, kFile);
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.Counts().CountOf(L"C:\\a.exe"), 2);
  // Ranks count from zero: a.exe with two uses is 0, b.exe with one is 1.
  EXPECT_EQ(next.Ranking().RankOf(L"C:\\b.exe"), 1);
}

TEST(UsageLogTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  FakeUsageFiles files;
  const std::string old_bytes = "\xFF\xFE" + WideToUtf16LeBytes(L"[apps]\r\nC:\\a.exe=40\r\n\r\n");
  files.files[kFile] = old_bytes;
  files.locked = true;
  UsageLog log(files, kFile);
  EXPECT_FALSE(log.Load());
  EXPECT_FALSE(log.RecordUse(L"C:\\b.exe", kNow));
  EXPECT_EQ(files.writes, 0);
  EXPECT_EQ(files.files[kFile], old_bytes);

  // Once it reads again, the next start counts on top of what it held.
  files.locked = false;
  // No second Load call is needed after the failed one: RecordUse tries the read again itself
  // before it writes.
  ASSERT_TRUE(log.RecordUse(L"C:\\a.exe", DateSerial(2026, 3, 2)));
  EXPECT_EQ(files.writes, 1);
  EXPECT_EQ(log.Counts().CountOf(L"C:\\a.exe"), 1);  // no "last": a fresh week
}

TEST(UsageLogTest, AFolderThatCannotBeReachedCountsNothing) {
  FakeUsageFiles files;
  files.unknown = true;
  UsageLog log(files, kFile);
  EXPECT_FALSE(log.RecordUse(L"C:\\a.exe", kNow));
  EXPECT_EQ(files.writes, 0);
  EXPECT_FALSE(log.loaded());
}

}  // namespace
}  // namespace nimbril
