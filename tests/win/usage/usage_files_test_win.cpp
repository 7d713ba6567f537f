// au.ini on a real disk: counts land in order off the main thread, a restart reads
// them, a locked file is left alone, and an interrupted save is recovered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/handles_win.h"
#include "base/text.h"
#include "support/test_support_win.h"
#include "usage/usage_files_win.h"
#include "usage/usage_log.h"

namespace nimbril::testing {
namespace {

std::wstring AppPath(int i) { return L"C:\\Program Files\\Vendor " + std::to_wstring(i) + L"\\App.exe"; }

TEST(UsageFilesTest, CountsLandOnDiskInOrderAndANewRunReadsThem) {
  TempDir dir;
  const std::wstring file = dir / kUsageFileName;
  {
    WinUsageFiles files;
    UsageLog log(files, file);
    ASSERT_TRUE(log.Load());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(log.RecordUse(AppPath(i % 3), LocalDateSerialNow()));
    log.FinishWrites();
    EXPECT_EQ(files.FailedWrites(), 0);
  }
  WinUsageFiles files;
  UsageLog next(files, file);
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.Counts().CountOf(AppPath(0)), 7);
  EXPECT_EQ(next.Counts().CountOf(AppPath(2)), 6);
  EXPECT_EQ(next.Ranking().Entries().at(0).key, AppPath(0));
}

TEST(UsageFilesTest, ALockedFileIsNeitherCountedIntoNorWrittenOver) {
  TempDir dir;
  const std::wstring file = dir / kUsageFileName;
  const std::string old_bytes = "\xFF\xFE" + WideToUtf16LeBytes(L"[apps]\r\nC:\\a.exe=40\r\n\r\n");
  ASSERT_TRUE(WriteBytes(file, old_bytes));
  {
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    WinUsageFiles files;
    UsageLog log(files, file);
    EXPECT_FALSE(log.Load());
    EXPECT_FALSE(log.RecordUse(L"C:\\b.exe", LocalDateSerialNow()));
    log.FinishWrites();
  }
  EXPECT_EQ(ReadBytes(file), old_bytes);
}

TEST(UsageFilesTest, AnInterruptedSaveIsTakenAtTheNextStart) {
  TempDir dir;
  const std::wstring file = dir / kUsageFileName;
  UsageCounts counts;
  ASSERT_TRUE(counts.RecordUse(L"C:\\a.exe", LocalDateSerialNow()));
  // What a save killed between its flush and its rename leaves behind, named after a
  // process that no longer runs (a small id may belong to a live process here).
  ASSERT_TRUE(WriteBytes(file + L"." + std::to_wstring(0xFFFFFFF0u) + L".456.tmp", counts.Serialize()));
  WinUsageFiles files;
  UsageLog log(files, file);
  ASSERT_TRUE(log.Load());
  EXPECT_EQ(log.Counts().CountOf(L"C:\\a.exe"), 1);
}

// Not a check: the figures for the README. The main thread's share of one click's
// RecordUse with 300 entries in the file, and what the flushed write alone takes.
TEST(UsageFilesTest, ReportsTheMainThreadTimeOfACount) {
  TempDir dir;
  const std::wstring file = dir / kUsageFileName;
  WinUsageFiles files;
  UsageLog log(files, file);
  ASSERT_TRUE(log.Load());
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(log.RecordUse(AppPath(i), LocalDateSerialNow()));
  log.FinishWrites();
  using Clock = std::chrono::steady_clock;
  std::vector<double> main_ms;
  std::vector<double> write_ms;
  for (int i = 0; i < 9; ++i) {
    const auto start = Clock::now();
    ASSERT_TRUE(log.RecordUse(AppPath(i), LocalDateSerialNow()));
    const auto counted = Clock::now();
    log.FinishWrites();
    const auto landed = Clock::now();
    main_ms.push_back(std::chrono::duration<double, std::milli>(counted - start).count());
    write_ms.push_back(std::chrono::duration<double, std::milli>(landed - counted).count());
  }
  std::sort(main_ms.begin(), main_ms.end());
  std::sort(write_ms.begin(), write_ms.end());
  std::printf("RecordUse main thread: median %.3f ms (%.3f..%.3f); flushed write: median %.2f ms (%.2f..%.2f)\n",
              main_ms[4], main_ms.front(), main_ms.back(), write_ms[4], write_ms.front(), write_ms.back());
}

}  // namespace
}  // namespace nimbril::testing
