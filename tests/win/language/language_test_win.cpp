/*
 * Checks translation by table files: what a missing or unreadable table falls back to, and how a
 * change of language reaches the registered handlers and the settings file. The fixture points the
 * settings at an ini file in a temporary folder and makes an empty table folder beside it; a test
 * writes the tables it needs there and calls InitLanguage. Language and settings are reached
 * through free functions and outlive a single test, so the settings are reset before each test and
 * the default language is put back after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/language.h"
#include "app/settings.h"
#include "base/ini.h"
#include "base/text.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

const std::wstring kChinese = L"\u7b80\u4f53\u4e2d\u6587";

// FF FE is the byte order mark of little-endian UTF-16. The switching test writes one table this
// way and another with the UTF-8 mark, so both encodings are read.
std::string Utf16LeWithMark(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

std::wstring StoredLangName(const std::wstring& settings_file) {
  const IniDocument doc = IniDocument::Parse(ReadBytes(settings_file));
  return doc.Get(L"Root", L"LangName").value_or(L"<none>");
}

class LanguageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing backslash is needed because the tests append file names directly to this
    // folder.
    lang_folder_ = dir_ / L"Lang\\";
    ASSERT_TRUE(CreateDirectoryW(lang_folder_.c_str(), nullptr));
    settings_file_ = dir_ / L"Settings.ini";
    ResetSettingsForFile(settings_file_);
  }
  // Runs before dir_ is destroyed, so the language does not go on pointing into a deleted folder.
  void TearDown() override { InitLanguage(L"", L"Default"); }

  TempDir dir_;
  std::wstring lang_folder_;
  std::wstring settings_file_;
};

TEST_F(LanguageFiles, ShippedChineseTableTranslatesTheProgramsTexts) {
  const std::wstring shipped = ThisProgramFolder() + L"Lang\\";
  InitLanguage(shipped, kChinese);
  EXPECT_TRUE(IsSimplifiedChinese());
  EXPECT_EQ(LanguageName(), kChinese);
  EXPECT_EQ(Translate(L"&Exit"), L"\u9000\u51fa(&X)");
  EXPECT_EQ(Translate(L"Delete Shortcut"), L"\u5220\u9664\u5feb\u6377\u65b9\u5f0f");
  EXPECT_NE(Translate(L"Window Mode(Drag&&Drop to add file/folder)"),
            L"Window Mode(Drag&&Drop to add file/folder)");
  // The result comes from the table by section and key; the first argument does not appear in it.
  EXPECT_EQ(Translate(L"Veltrane", L"Lang", L"DesktopRightClickMenuItemName"), L"Nimbril \u542f\u52a8\u5668");
  EXPECT_EQ(Translate(L"Not a text of the program"), L"Not a text of the program");

  const std::vector<std::wstring> names = AvailableLanguages();
  EXPECT_NE(std::find(names.begin(), names.end(), kChinese), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), L"Default"), names.end());
  // Must stop the test here, since an index of -1 would read outside the list in the next check.
  ASSERT_GE(IndexOfCurrentLanguage(names), 0);
  EXPECT_EQ(names[IndexOfCurrentLanguage(names)], kChinese);
}

TEST_F(LanguageFiles, DefaultWithoutATableIsEnglish) {
  InitLanguage(lang_folder_, L"Default");
  EXPECT_EQ(LanguageFile(), lang_folder_ + L"Default.txt");
  EXPECT_EQ(Translate(L"&Exit"), L"&Exit");
  // The language's name is looked up like a text, so without a table its key comes back.
  EXPECT_EQ(LanguageName(), L"LangName");
  EXPECT_FALSE(IsSimplifiedChinese());
  EXPECT_TRUE(AvailableLanguages().empty());
  EXPECT_EQ(IndexOfCurrentLanguage(AvailableLanguages()), -1);
}

TEST_F(LanguageFiles, SwitchingRetranslatesAtOnceAndIsRemembered) {
  // The blanks around "&Exit" and "&Beenden" must be trimmed, or the handler below would not see
  // exactly "&Beenden".
  ASSERT_TRUE(WriteBytes(lang_folder_ + L"Deutsch.txt",
                         Utf16LeWithMark(L"[Lang]\r\nLangName=Deutsch\r\n &Exit = &Beenden \r\n")));
  ASSERT_TRUE(WriteBytes(lang_folder_ + L"Chinese.txt",
                         "\xEF\xBB\xBF[Lang]\r\nLangName=" + WideToUtf8(kChinese) + "\r\n&Exit=\xE9\x80\x80\xE5\x87\xBA\r\n"));
  // Ends in .bak, so the list of languages checked further down must leave it out.
  ASSERT_TRUE(WriteBytes(lang_folder_ + L"notes.txt.bak", "[Lang]\r\n"));
  InitLanguage(lang_folder_, L"Default");

  // A handler that fails first does not keep the later ones from running.
  const int failing = AddLanguageChangedHandler([] { throw std::runtime_error("menu gone"); });
  std::vector<std::wstring> seen_by_menus;
  // Translates inside the handler, which proves that the new table is already in effect when
  // handlers run.
  const int hook = AddLanguageChangedHandler([&] { seen_by_menus.push_back(Translate(L"&Exit")); });

  EXPECT_TRUE(SelectLanguage(L"Deutsch"));
  EXPECT_EQ(LanguageName(), L"Deutsch");
  EXPECT_EQ(StoredLangName(settings_file_), L"Deutsch");

  EXPECT_FALSE(SelectLanguage(L"Deutsch"));  // unchanged: nothing happens
  EXPECT_TRUE(SelectLanguage(L"Chinese"));
  EXPECT_TRUE(IsSimplifiedChinese());
  EXPECT_EQ(StoredLangName(settings_file_), L"Chinese");
  const std::vector<std::wstring> expected = {L"&Beenden", L"\u9000\u51fa"};
  EXPECT_EQ(seen_by_menus, expected);

  // A restart reads the stored name.
  ResetSettingsForFile(settings_file_);
  InitLanguage(lang_folder_, ReadSettingString(L"Root", L"LangName", L"Default"));
  EXPECT_EQ(Translate(L"&Exit"), L"\u9000\u51fa");

  std::vector<std::wstring> names = AvailableLanguages();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Chinese", L"Deutsch"}));

  // An empty choice is "Default", which is not stored at all.
  EXPECT_TRUE(SelectLanguage(L""));
  EXPECT_EQ(CurrentLangName(), L"Default");
  EXPECT_EQ(Translate(L"&Exit"), L"&Exit");
  EXPECT_EQ(StoredLangName(settings_file_), L"<none>");
  RemoveLanguageChangedHandler(hook);
  RemoveLanguageChangedHandler(failing);
  EXPECT_TRUE(SelectLanguage(L"Deutsch"));
  // Three entries: Deutsch, Chinese and the empty choice. The repeated Deutsch added none, and the
  // last switch came after the hook was removed.
  EXPECT_EQ(seen_by_menus.size(), 3u);
}

TEST_F(LanguageFiles, ATableThatGoesAwayOrCannotBeReadShowsEnglish) {
  const std::wstring table = lang_folder_ + L"Deutsch.txt";
  ASSERT_TRUE(WriteBytes(table, "[Lang]\r\nLangName=Deutsch\r\nOpen=Oeffnen\r\n"));
  InitLanguage(lang_folder_, L"Deutsch");
  ASSERT_EQ(Translate(L"Open"), L"Oeffnen");
  ASSERT_TRUE(DeleteFileW(table.c_str()));
  // InitLanguage is not called in between, so the lookup itself has to notice that the table is
  // gone.
  EXPECT_EQ(Translate(L"Open"), L"Open");

  // A folder under the table's name cannot be read.
  ASSERT_TRUE(CreateDirectoryW(table.c_str(), nullptr));
  InitLanguage(lang_folder_, L"Deutsch");
  EXPECT_EQ(Translate(L"Open"), L"Open");
  EXPECT_EQ(LanguageName(), L"LangName");
}

}  // namespace
}  // namespace nimbril::testing
