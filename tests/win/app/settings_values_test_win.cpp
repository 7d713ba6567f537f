/*
 * Saves settings through the process-wide store into a file in a temporary folder, then compares
 * the file's exact bytes and the values in force. StageSetting changes a value in memory only,
 * while SaveSetting also writes out what was staged before it. The store is shared by the whole
 * process, so the fixture points it at its own file and restores the values afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "app/settings_values.h"
#include "base/file_io.h"
#include "base/text.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// Puts the UTF-16 little-endian byte order mark in front, as the saved file has it.
std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

class ProcessSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsForFile(file_);
    saved_ = CurrentSettings();
  }
  void TearDown() override {
    MutableSettings() = saved_;
    ResetSettingsForFile(L"");
  }
  std::string FileText() const { return ReadFileBytes(file_).value_or("(missing)"); }

  TempDir dir_;
  // Built from dir_, which therefore has to be declared first.
  std::wstring file_ = dir_ / L"Settings.ini";
  LauncherSettings saved_;
};

TEST_F(ProcessSettingsFile, SavingPutsTheValueInForceAndOnDiskUnderTheKeysName) {
  ASSERT_TRUE(SaveSetting(setting::pageMarginsLeft, 90));
  EXPECT_EQ(CurrentSettings().pageMarginsLeft, 90);
  EXPECT_EQ(FileText(), Utf16Le(L"[Root]\r\npageMargins.Left=90\r\n\r\n"));
  // Back to the default: the key leaves the file.
  ASSERT_TRUE(SaveSetting(setting::pageMarginsLeft, 100));
  EXPECT_EQ(FileText(), Utf16Le(L"[Root]\r\n\r\n"));
}

TEST_F(ProcessSettingsFile, RowSpacingIsStoredEvenAtItsDefault) {
  ASSERT_TRUE(SaveSetting(setting::IconVertSpace, 35));
  EXPECT_EQ(FileText(), Utf16Le(L"[Root]\r\nIconVertSpace=35\r\n\r\n"));
}

TEST_F(ProcessSettingsFile, SeveralKeysGoOutWithOneSave) {
  StageSetting(setting::CustomIconSize, 80);
  EXPECT_EQ(CurrentSettings().CustomIconSize, 80);
  EXPECT_EQ(FileText(), "(missing)");
  ASSERT_TRUE(SaveSetting(setting::IconSize, 80));
  EXPECT_EQ(FileText(), Utf16Le(L"[Root]\r\nCustomIconSize=80\r\nIconsize=80\r\n\r\n"));
}

// 100000 is read as 2.0, the upper limit, and a flush must leave the written number alone instead
// of storing the limit.
TEST_F(ProcessSettingsFile, AnOutOfRangeValueIsUsedClampedAndKeptAsWritten) {
  ASSERT_TRUE(WriteFileAtomic(file_, Utf16Le(L"[Root]\r\nOrbitelFadInDur=100000\r\n")));
  ResetSettingsForFile(file_);
  EXPECT_EQ(ReadSetting(setting::OrbitelFadInDur), 2.0f);
  LoadLauncherSettings();
  EXPECT_EQ(CurrentSettings().OrbitelFadInDur, 2.0f);
  ASSERT_TRUE(FlushSettings());
  EXPECT_EQ(FileText(), Utf16Le(L"[Root]\r\nOrbitelFadInDur=100000\r\n\r\n"));
}

TEST_F(ProcessSettingsFile, AFailedFlushKeepsTheValueInForce) {
  // A folder where the file should be: it exists but cannot be read, so it is never
  // written over.
  ASSERT_TRUE(CreateDirectoryW(file_.c_str(), nullptr));
  ResetSettingsForFile(file_);
  EXPECT_FALSE(SaveSetting(setting::BackgroundBlur, false));
  // The save failed, yet the new value applies to the running program; only the file lacks it.
  EXPECT_FALSE(CurrentSettings().BackgroundBlur);
  RemoveDirectoryW(file_.c_str());
}

}  // namespace
}  // namespace nimbril::testing
