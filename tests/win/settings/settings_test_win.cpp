/*
 * Drives the settings store against real files and compares the exact bytes that a flush leaves on
 * disk. The store is shared state, so each test first points it at its own file with
 * ResetSettingsForFile; reads and writes then work in memory until FlushSettings saves them.
 * Besides the plain round trip, the tests cover files that are missing, locked, damaged, half
 * saved or that turn up late. What they hold the store to is that settings it could not read are
 * not lost, and that this run's changes survive a failed flush.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "base/codepage.h"
#include "base/file_io.h"
#include "base/text.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// The leading bytes FF FE are the byte order mark of little-endian UTF-16, the form in which the
// tests expect flushed files.
std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

std::string Utf16Be(std::wstring_view text) {
  std::string bytes = WideToUtf16LeBytes(text);
  // Swaps the two bytes of each unit, so "A" goes from 41 00 to 00 41.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return "\xFE\xFF" + bytes;
}

TEST(SettingsFile, HandWrittenFilesAreReadAndFlushedNormalised) {
  // Mixes what a hand-edited file may hold: a key before any section, spaces around names and
  // values, a comment, a blank line and keys in another letter case.
  const std::wstring lines =
      L"stray=ignored\r\n"
      L" [ Root ] \r\n"
      L"  IconSize = 60 \r\n"
      L"; a note\r\n"
      L"itemcountEveryRow=8\r\n"
      L"\r\n"
      L"ShortcutCaptionFontName = Segoe UI \r\n";
  // The byte E9 alone is not valid UTF-8, so this case must be read in the system's 8-bit code
  // page. The expected name goes through AnsiToWide and so fits whichever code page is active.
  const std::string ansi_name = "Caf\xE9";
  struct Case {
    const char* label;
    std::string bytes;
    std::wstring font;
  };
  const Case cases[] = {
      {"utf-16be", Utf16Be(lines), L"Segoe UI"},
      {"utf-8", "\xEF\xBB\xBF" + WideToUtf8(lines), L"Segoe UI"},
      {"8-bit", "[Root]\r\nIconSize=60\r\nitemcountEveryRow=8\n\nShortcutCaptionFontName=" + ansi_name + "\r\n",
       AnsiToWide(ansi_name)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::wstring file = dir / L"Settings.ini";
    ASSERT_TRUE(WriteBytes(file, c.bytes));
    ResetSettingsForFile(file);
    EXPECT_EQ(ReadSettingInt(L"Root", L"Iconsize", 60), 60) << c.label;
    // The default 7 differs from the stored 8, so a lookup that missed the key because of its
    // letter case would show here.
    EXPECT_EQ(ReadSettingInt(L"Root", L"itemCountEveryRow", 7), 8) << c.label;
    EXPECT_EQ(ReadSettingString(L"Root", L"ShortcutCaptionFontName", L"Microsoft YaHei"), c.font) << c.label;
    ASSERT_TRUE(FlushSettings()) << c.label;
    // The stray key, the note and the blank line are gone, and the keys keep the spelling of the
    // file. IconSize is missing as well: its 60 equals the default given in the read above.
    EXPECT_EQ(ReadBytes(file),
              Utf16Le(L"[Root]\r\nitemcountEveryRow=8\r\nShortcutCaptionFontName=" + c.font + L"\r\n\r\n"))
        << c.label;
  }
}

TEST(SettingsFile, AMissingFileGivesDefaultsAndIsCreatedByTheFirstFlush) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  ResetSettingsForFile(file);
  EXPECT_EQ(ReadSettingFloat(L"Root", L"BackgroundBlurRadius", 30.0f), 30.0f);
  EXPECT_FALSE(FileExists(file)) << "nothing reaches the disk before a flush";
  // The last argument is the default, and 25.5 differs from 30, so the line is expected in the
  // file.
  WriteSettingFloat(L"Root", L"BackgroundBlurRadius", 25.5f, 30.0f);
  WriteSettingBool(L"Root", L"HideTrayIcon", false);
  // With kAlwaysWrite in place of a default there is nothing for the value to be equal to, so 35
  // is saved in any case.
  WriteSettingInt(L"Root", L"IconVertSpace", 35, kAlwaysWrite);
  ASSERT_TRUE(FlushSettings());
  EXPECT_EQ(ReadBytes(file),
            Utf16Le(L"[Root]\r\nBackgroundBlurRadius=25.5\r\nHideTrayIcon=0\r\nIconVertSpace=35\r\n\r\n"));

  // The next start reads the same values back.
  ResetSettingsForFile(file);
  EXPECT_EQ(ReadSettingFloat(L"Root", L"BackgroundBlurRadius", 30.0f), 25.5f);
}

TEST(SettingsFile, AFailedFlushKeepsTheValuesInMemory) {
  TempDir dir;
  const std::wstring folder = dir / L"Data";
  const std::wstring file = folder + L"\\Settings.ini";
  ResetSettingsForFile(file);
  WriteSettingInt(L"Root", L"itemCountEveryRow", 8, 7);
  // The flush fails because the folder Data does not exist yet. Once it is created below, a second
  // flush saves the same value without a new write.
  EXPECT_FALSE(FlushSettings());
  EXPECT_EQ(ReadSettingInt(L"Root", L"itemCountEveryRow", 7), 8);
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(FlushSettings());
  EXPECT_EQ(ReadBytes(file), Utf16Le(L"[Root]\r\nitemCountEveryRow=8\r\n\r\n"));
}

TEST(SettingsFile, AFolderInThePlaceOfTheFileIsLeftAlone) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  ASSERT_TRUE(CreateDirectoryW(file.c_str(), nullptr));
  ResetSettingsForFile(file);
  WriteSettingString(L"Root", L"LangName", L"Deutsch", L"Default");
  // A folder holds the name of the file, so the flush can neither read nor replace it. The written
  // value must still be readable afterwards.
  EXPECT_FALSE(FlushSettings());
  EXPECT_TRUE(FolderExists(file));
  EXPECT_EQ(ReadSettingString(L"Root", L"LangName", L"Default"), L"Deutsch");
}

TEST(SettingsFile, AFileThatCannotBeReadIsNeverOverwrittenAndIsReadOnceReleased) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  const std::string original = Utf16Le(L"[Root]\r\nitemCountEveryRow=8\r\nIsDeskMode=1\r\n\r\n");
  ASSERT_TRUE(WriteBytes(file, original));
  {
    // Another program holds the file without sharing it.
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    ASSERT_TRUE(lock);
    // The reset comes after the lock, so the first read already meets the closed file. With share
    // mode 0 other opens fail until the handle is closed at the end of this block.
    ResetSettingsForFile(file);
    // The file says 8, but it cannot be read, so the caller gets its default 7 and the store
    // remembers that the file is unread.
    EXPECT_EQ(ReadSettingInt(L"Root", L"itemCountEveryRow", 7), 7);
    EXPECT_FALSE(ReadSettingBool(L"Root", L"IsDeskMode", false));
    EXPECT_TRUE(SettingsFileUnread());
    WriteSettingBool(L"Root", L"HideTrayIcon", true);
    WriteSettingInt(L"Root", L"itemCountEveryRow", 9, 7);
    // A flush now would replace settings the store has never seen, so it must refuse. The two
    // changes stay in memory for later.
    EXPECT_FALSE(FlushSettings());
    EXPECT_FALSE(RetryUnreadSettings());
    EXPECT_TRUE(ReadSettingBool(L"Root", L"HideTrayIcon", false));
  }
  EXPECT_EQ(ReadBytes(file), original);

  // Released: the next flush reads the file first and lays this run's changes over it.
  ASSERT_TRUE(FlushSettings());
  EXPECT_FALSE(SettingsFileUnread());
  // The merge goes key by key: 8 becomes 9 in its old place, IsDeskMode stays as the file had it,
  // and the new HideTrayIcon goes to the end.
  EXPECT_EQ(ReadBytes(file), Utf16Le(L"[Root]\r\nitemCountEveryRow=9\r\nIsDeskMode=1\r\nHideTrayIcon=1\r\n\r\n"));
}

TEST(SettingsFile, TheShowPathsRetryReadsAReleasedFile) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  ASSERT_TRUE(WriteBytes(file, Utf16Le(L"[Root]\r\nIsDeskMode=1\r\n\r\n")));
  {
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    ResetSettingsForFile(file);
    EXPECT_FALSE(RetryUnreadSettings());
  }
  // The retry succeeds only now that the lock is gone, and it loads the file without any flush.
  EXPECT_TRUE(RetryUnreadSettings());
  EXPECT_FALSE(SettingsFileUnread());
  EXPECT_TRUE(ReadSettingBool(L"Root", L"IsDeskMode", false));
}

TEST(SettingsFile, GarbageIsKeptAsideBeforeTheFirstFlush) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  std::string garbage;
  // The unsigned product wraps around, so the bytes look random but are the same on each run. They
  // begin with 00 BB, which is no byte order mark.
  for (int i = 0; i < 64 * 1024; ++i) garbage.push_back(static_cast<char>((i * 2654435761u) >> 13));
  ASSERT_TRUE(WriteBytes(file, garbage));
  ResetSettingsForFile(file);
  EXPECT_EQ(ReadSettingInt(L"Root", L"HotScreenCorner", 3), 3);
  WriteSettingInt(L"Root", L"HotScreenCorner", 0, 3);
  ASSERT_TRUE(FlushSettings());
  EXPECT_EQ(ReadBytes(file), Utf16Le(L"[Root]\r\nHotScreenCorner=0\r\n\r\n"));

  WIN32_FIND_DATAW fd;
  // The name of the copy ends in a part the test does not know, so it is searched for with a
  // wildcard and then compared byte for byte.
  UniqueFind aside(FindFirstFileW((file + L".unreadable-*").c_str(), &fd));
  ASSERT_TRUE(aside) << "the damaged file was not kept";
  EXPECT_EQ(ReadBytes(dir / fd.cFileName), garbage);
  EXPECT_FALSE(FindNextFileW(aside.get(), &fd)) << "kept once, not at every flush";
  // The file is now one the store wrote itself, so another flush must not put a second copy aside.
  ASSERT_TRUE(FlushSettings());
  UniqueFind again(FindFirstFileW((file + L".unreadable-*").c_str(), &fd));
  ASSERT_TRUE(again);
  EXPECT_FALSE(FindNextFileW(again.get(), &fd));
}

TEST(SettingsFile, AMissingFileIsTakenFromACompleteCopyOfAnInterruptedSave) {
  TempDir dir;
  const std::wstring file = dir / L"Settings.ini";
  const std::string whole = Utf16Le(L"[Root]\r\nIconVertSpace=40\r\n\r\n");
  ASSERT_TRUE(WriteBytes(file + L".4294967280.7.tmp", whole));
  // Six bytes are three UTF-16 units, so this copy ends after the "\r" behind 40. It also has the
  // higher number of the two, so choosing by name alone could bring back the cut one.
  ASSERT_TRUE(WriteBytes(file + L".4294967280.9.tmp", whole.substr(0, whole.size() - 6)));
  ResetSettingsForFile(file);
  EXPECT_EQ(ReadSettingInt(L"Root", L"IconVertSpace", 35), 40);
  // The file is already whole again after the reset and a read; no flush was needed.
  EXPECT_EQ(ReadBytes(file), whole);
  WIN32_FIND_DATAW fd;
  UniqueFind left(FindFirstFileW((dir / L"*.tmp").c_str(), &fd));
  EXPECT_FALSE(left) << "stale temporary copies are removed";
}

TEST(SettingsFile, AFileThatAppearsAfterTheStartIsReadNotReplaced) {
  // The data folder is not there at logon; it comes back with the user's settings.
  TempDir dir;
  const std::wstring folder = dir / L"Nimbril\\";
  const std::wstring file = folder + L"Settings.ini";
  ResetSettingsForFile(file);
  EXPECT_FALSE(ReadSettingBool(L"Root", L"IsDeskMode", false));
  WriteSettingInt(L"Root", L"IconSize", 72, 60);
  // With the folder missing there is nowhere to save, so IconSize=72 waits in memory.
  EXPECT_FALSE(FlushSettings());
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(file, Utf16Le(L"[Root]\r\nIsDeskMode=1\r\n\r\n")));
  // The store found no file at the start, yet it must look again before saving, or the IsDeskMode
  // line that has since appeared would be lost.
  ASSERT_TRUE(FlushSettings());
  EXPECT_EQ(ReadBytes(file), Utf16Le(L"[Root]\r\nIsDeskMode=1\r\nIconSize=72\r\n\r\n"));
}

TEST(SettingsFile, AFolderThatCannotBeLookedAtIsNeverWritten) {
  ResetSettingsForFile(L"\\\\nimbril-unreachable-host\\share\\Settings.ini");
  WriteSettingInt(L"Root", L"IconSize", 72, 60);
  // A path whose host does not answer tells nothing about whether the file exists, so it counts as
  // unread and not as missing.
  EXPECT_TRUE(SettingsFileUnread());
  EXPECT_FALSE(FlushSettings());
}

}  // namespace
}  // namespace nimbril::testing
