/*
 * Checks how translations are read from a table's bytes, how the current language is chosen and
 * its table cached, and which files are offered as languages. The table tests parse bytes
 * directly, while the state tests go through a folder in memory whose callbacks count reads. The
 * rule behind most of the cases is that a lookup that finds nothing gives back the English text it
 * was asked for, so a missing, damaged or unreadable table still leaves a usable interface.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/language_state.h"
#include "app/language_table.h"
#include "base/text.h"

namespace nimbril {
namespace {

// A Simplified Chinese table written the way translators write them: blanks around
// keys and values, keys in any case, comments, a second section.
const std::wstring kTableText =
    L"; translation table\r\n"
    L"[Lang]\r\n"
    L"LangName = \u7b80\u4f53\u4e2d\u6587 \r\n"
    L"  open  =  \u6253\u5f00  \r\n"
    L"Delete Shortcut=\u5220\u9664\u5feb\u6377\u65b9\u5f0f\r\n"
    L"Window Mode(Drag&&Drop to add file/folder)=\u7a97\u53e3\u6a21\u5f0f\r\n"
    L"Empty Entry=\r\n"
    L"DesktopRightClickMenuItemName=Nimbril \u542f\u52a8\u5668\r\n"
    L"a=b=c\r\n"
    L"\r\n"
    L"[Other]\r\n"
    L"Open=elsewhere\r\n";

std::string Utf8WithMark(std::wstring_view text) { return "\xEF\xBB\xBF" + WideToUtf8(text); }

// WideToUtf16LeBytes gives the low byte first. For big-endian text the two bytes of each pair are
// swapped in place, and the mark changes from FF FE to FE FF to match.
std::string Utf16WithMark(std::wstring_view text, bool big_endian) {
  std::string le = WideToUtf16LeBytes(text);
  if (!big_endian) return "\xFF\xFE" + le;
  for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
  return "\xFE\xFF" + le;
}

TEST(LanguageTable, TranslatesByEnglishTextOrIdentifier) {
  const LanguageTable table = LanguageTable::FromBytes(Utf8WithMark(kTableText));
  // An empty identifier means a lookup by the text alone. A given identifier is tried first, and
  // the text comes back if the table lacks it.
  struct Case {
    std::wstring text, section, identifier, expected;
  };
  // Blank text comes back unchanged even if its identifier has an entry. The line a=b=c is split
  // at its first "=", so the key is "a" and the value "b=c"; looking up "a=b" therefore finds
  // nothing.
  const Case cases[] = {
      {L"Open", L"Lang", L"", L"\u6253\u5f00"},      // key trimmed, found without regard to case
      {L"OPEN", L"lang", L"", L"\u6253\u5f00"},      // section name without regard to case
      {L"Open", L"Other", L"", L"elsewhere"},
      {L"Delete Shortcut", L"Lang", L"", L"\u5220\u9664\u5feb\u6377\u65b9\u5f0f"},
      {L"Window Mode(Drag&&Drop to add file/folder)", L"Lang", L"", L"\u7a97\u53e3\u6a21\u5f0f"},
      {L"Not In The Table", L"Lang", L"", L"Not In The Table"},
      {L"Open", L"Missing Section", L"", L"Open"},
      {L"Empty Entry", L"Lang", L"", L"Empty Entry"},  // an empty translation keeps English
      {L"", L"Lang", L"", L""},
      {L"   ", L"Lang", L"", L"   "},
      {L"Veltrane", L"Lang", L"DesktopRightClickMenuItemName", L"Nimbril \u542f\u52a8\u5668"},
      {L"Veltrane", L"Lang", L"NoSuchIdentifier", L"Veltrane"},
      {L"  ", L"Lang", L"DesktopRightClickMenuItemName", L"  "},
      {L"a=b", L"Lang", L"", L"a=b"},    // "=" cannot be part of a key
      {L"a", L"Lang", L"", L"b=c"},      // only the first "=" separates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Translate(c.text, c.section, c.identifier), c.expected)
        << WideToUtf8(c.text) << " / " << WideToUtf8(c.identifier);
  }
}

TEST(LanguageTable, TextsThatNoKeyCanHoldStayEnglish) {
  struct Case {
    std::wstring key;
    bool translatable;
  };
  // A text cannot be a key if it holds "=" anywhere, or if its first character after blanks is ";"
  // or "[", which begin a comment or a section. Further inside both are fine, as in "x;y" and
  // "a[1]".
  const Case cases[] = {
      {L"Open", true},        {L"Drag&&Drop", true}, {L"x;y", true},  {L"a[1]", true},
      {L"a=b", false},        {L"=", false},         {L";comment", false},
      {L"  ;comment", false}, {L"[Lang]", false},    {L" [x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTranslatableKey(c.key), c.translatable) << WideToUtf8(c.key);

  // Even when the reader keeps such a line as an entry, it never translates.
  const LanguageTable table = LanguageTable::FromBytes("[Lang]\r\n[x]=y\r\n x;y = z\r\n");
  // No section is named here, and the second lookup still finds its entry under [Lang].
  EXPECT_EQ(table.Translate(L"[x]"), L"[x]");
  EXPECT_EQ(table.Translate(L"x;y"), L"z");
}

TEST(LanguageTable, ReadsEveryTableEncoding) {
  const std::string encodings[] = {
      Utf8WithMark(kTableText),
      Utf16WithMark(kTableText, false),
      Utf16WithMark(kTableText, true),
  };
  for (const std::string& bytes : encodings) {
    const LanguageTable table = LanguageTable::FromBytes(bytes);
    EXPECT_EQ(table.Translate(L"Open"), L"\u6253\u5f00");
    // The name is looked up like any other entry, so this also shows that characters outside ASCII
    // survive each encoding.
    EXPECT_EQ(table.LanguageName(), kSimplifiedChineseName);
  }
  // Without a mark the bytes are in the system code page.
  const LanguageTable ansi = LanguageTable::FromBytes("[Lang]\r\nLangName=Deutsch\r\nExit=Beenden\r\n");
  EXPECT_EQ(ansi.Translate(L"exit"), L"Beenden");
  EXPECT_EQ(ansi.LanguageName(), L"Deutsch");
}

TEST(LanguageTable, LanguageNameFallsBackToTheKeyItself) {
  struct Case {
    std::string bytes;
    std::wstring name;
  };
  // The name is the translation of the key "LangName", so whenever that entry is absent, empty or
  // in another section, the key itself comes back. The second row is a byte order mark with no
  // text after it.
  const Case cases[] = {
      {"", L"LangName"},
      {"\xFF\xFE", L"LangName"},
      {"garbage without sections", L"LangName"},
      {"[Lang]\r\nExit=Beenden\r\n", L"LangName"},
      {"[Lang]\r\nLangName=\r\n", L"LangName"},
      {"[Other]\r\nLangName=Deutsch\r\n", L"LangName"},
      {"[Lang]\r\nlangname = Deutsch\r\n", L"Deutsch"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageTable::FromBytes(c.bytes).LanguageName(), c.name) << c.bytes;
}

// A language folder in memory that remembers how often each file was read.
class FakeLanguageFolder {
 public:
  static constexpr wchar_t kFolder[] = L"C:\\Nimbril\\Lang\\";

  void Put(const std::wstring& name, std::string bytes) { files_[kFolder + name] = std::move(bytes); }
  void Remove(const std::wstring& name) { files_.erase(kFolder + name); }
  // The file still counts as existing if it was put there; only reading it fails.
  void MakeUnreadable(const std::wstring& name) { unreadable_.push_back(kFolder + name); }
  int reads() const { return reads_; }

  // The callbacks hold a pointer to this folder, so the folder must outlive the state. It also
  // means that a later Put or Remove is seen by a state that already exists.
  LanguageState MakeState() {
    LanguageFileAccess access;
    access.file_exists = [this](const std::wstring& path) { return files_.count(path) != 0; };
    access.read_file = [this](const std::wstring& path) -> std::optional<std::string> {
      // Counted before the lookups, so failed reads are included.
      ++reads_;
      for (const std::wstring& bad : unreadable_) {
        if (bad == path) return std::nullopt;
      }
      auto it = files_.find(path);
      if (it == files_.end()) return std::nullopt;
      return it->second;
    };
    return LanguageState(kFolder, std::move(access));
  }

 private:
  std::map<std::wstring, std::string> files_;
  std::vector<std::wstring> unreadable_;
  int reads_ = 0;
};

TEST(LanguageState, DefaultWithoutATableIsEnglish) {
  FakeLanguageFolder folder;
  LanguageState state = folder.MakeState();
  state.Select(L"Default");
  EXPECT_EQ(state.language_file(), L"C:\\Nimbril\\Lang\\Default.txt");
  EXPECT_EQ(state.Translate(L"&Exit"), L"&Exit");
  EXPECT_EQ(state.language_name(), L"LangName");
  EXPECT_FALSE(state.IsSimplifiedChinese());
  // The existence check comes first, and a missing table is not even opened.
  EXPECT_EQ(folder.reads(), 0);
}

TEST(LanguageState, SelectingSwitchesTablesAndTheLanguageName) {
  FakeLanguageFolder folder;
  folder.Put(L"Chinese.txt", Utf16WithMark(kTableText, false));
  // The literal is split because a hex escape takes in every hex digit that follows, and the "f"
  // of "ffnen" is one. The table has no mark, so those two bytes depend on the system code page,
  // and the translation of Open is not checked for it.
  folder.Put(L"German.txt", "[Lang]\r\nLangName=Deutsch\r\nOpen=\xC3\xB6" "ffnen\r\n");
  LanguageState state = folder.MakeState();

  state.Select(L"Chinese");
  EXPECT_EQ(state.language_name(), kSimplifiedChineseName);
  EXPECT_TRUE(state.IsSimplifiedChinese());
  EXPECT_EQ(state.Translate(L"Open"), L"\u6253\u5f00");

  state.Select(L"German");
  EXPECT_EQ(state.language_name(), L"Deutsch");
  EXPECT_FALSE(state.IsSimplifiedChinese());
  // The Chinese table has this entry and the German one does not, so English here proves that
  // nothing of the previous table is left.
  EXPECT_EQ(state.Translate(L"Delete Shortcut"), L"Delete Shortcut");

  // An empty name selects Default, for which this folder has no table.
  state.Select(L"");
  EXPECT_EQ(state.lang_name(), L"Default");
  EXPECT_EQ(state.Translate(L"Open"), L"Open");
  EXPECT_EQ(state.language_name(), L"LangName");
}

TEST(LanguageState, ReadsTheTableOnceUntilTheLanguageChanges) {
  FakeLanguageFolder folder;
  folder.Put(L"Chinese.txt", Utf8WithMark(kTableText));
  LanguageState state = folder.MakeState();
  state.Select(L"Chinese");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(state.Translate(L"Open"), L"\u6253\u5f00");
  EXPECT_EQ(folder.reads(), 1);

  // A new file under the same name is read when the language is selected again.
  folder.Put(L"Chinese.txt", "[Lang]\r\nOpen=Changed\r\n");
  // The table already read stays in use although the file has changed.
  EXPECT_EQ(state.Translate(L"Open"), L"\u6253\u5f00");
  // Selecting drops the cached table even if the name is the same as before.
  state.Select(L"Chinese");
  EXPECT_EQ(state.Translate(L"Open"), L"Changed");
}

TEST(LanguageState, MissingOrUnreadableTablesShowEnglish) {
  FakeLanguageFolder folder;
  folder.Put(L"Chinese.txt", Utf8WithMark(kTableText));
  folder.Put(L"Locked.txt", Utf8WithMark(kTableText));
  folder.MakeUnreadable(L"Locked.txt");
  LanguageState state = folder.MakeState();

  state.Select(L"Locked");
  EXPECT_EQ(state.Translate(L"Open"), L"Open");
  EXPECT_EQ(state.language_name(), L"LangName");

  state.Select(L"Chinese");
  ASSERT_EQ(state.Translate(L"Open"), L"\u6253\u5f00");
  folder.Remove(L"Chinese.txt");
  // The state notices a removed file without a new Select, although the table had been read.
  // Replaced content, by contrast, is not noticed until then.
  EXPECT_EQ(state.Translate(L"Open"), L"Open");

  // A state built without a folder has no language file, whatever name is selected, and translates
  // nothing.
  LanguageState no_folder;
  no_folder.Select(L"Chinese");
  EXPECT_EQ(no_folder.language_file(), L"");
  EXPECT_EQ(no_folder.Translate(L"Open"), L"Open");
}

TEST(LanguageList, OffersTextFilesWithoutTheirExtension) {
  const std::vector<std::wstring> listed = {
      L"\u7b80\u4f53\u4e2d\u6587.txt", L"notes.md", L"Default.TXT", L"old.txt.bak",
      L"long.txtx", L".txt", L"English UK.txt",
  };
  // The extension must come last and is compared without regard to case, so "old.txt.bak" and
  // "long.txtx" are left out. So is ".txt", which would leave an empty name. The order of the
  // input is kept.
  const std::vector<std::wstring> expected = {L"\u7b80\u4f53\u4e2d\u6587", L"Default", L"English UK"};
  EXPECT_EQ(LanguageNamesFromFileNames(listed), expected);
}

}  // namespace
}  // namespace nimbril
