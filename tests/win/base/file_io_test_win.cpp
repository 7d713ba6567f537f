/*
 * Checks writing a whole file and reading one back under a size limit, with each test working on
 * real files inside a TempDir of its own.
 */
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  EXPECT_EQ(ReadBytes(file), "first");
  ASSERT_TRUE(WriteFileAtomic(file, "second, longer"));
  EXPECT_EQ(ReadBytes(file), "second, longer");
  // Empty contents are a valid write: the longer text from before is replaced by a file of no
  // bytes.
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(ReadBytes(file), "");
}

TEST(WriteFileAtomic, FailureLeavesTheOldFileAndNoTemporaryFiles) {
  TempDir dir;
  const std::wstring missing_folder = dir / L"no such folder\\items.xml";
  EXPECT_FALSE(WriteFileAtomic(missing_folder, "x"));

  // A folder where the file should be cannot be replaced.
  const std::wstring folder = dir / L"Settings.ini";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_FALSE(WriteFileAtomic(folder, "new"));
  EXPECT_TRUE(FolderExists(folder));


  // FindFirstFileW fails when nothing matches, so an empty handle here means the refused write
  // left no .tmp entry beside the folder.
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW((dir / L"*.tmp").c_str(), &fd));
  EXPECT_FALSE(find) << "a temporary file was left behind";
}

TEST(ReadFileBytes, RefusesMissingAndOversizedFiles) {
  TempDir dir;
  EXPECT_FALSE(ReadFileBytes(dir / L"missing.txt"));
  ASSERT_TRUE(WriteBytes(dir / L"big.bin", std::string(100, 'x')));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_FALSE(ReadFileBytes(dir / L"big.bin", 99));
  EXPECT_EQ(ReadFileBytes(dir / L"big.bin", 100).value_or(""), std::string(100, 'x'));
}

}  // namespace
}  // namespace nimbril::testing
