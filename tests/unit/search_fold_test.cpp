/*
 * Checks how names are folded for search: into upper-case UTF-16 text without accents, the
 * initials of the words, and the positions where words start. The first table compares two folded
 * texts with each other, so it does not depend on the exact folded form, which the later tests pin
 * down.
 */
#include <gtest/gtest.h>

#include <string>

#include "search/search_fold.h"

namespace nimbril::search {
namespace {

struct FoldCase {
  const wchar_t* a;
  const wchar_t* b;
  bool same;
};

TEST(SearchFold, NamesThatFoldAlikeOrNot) {
  const FoldCase cases[] = {
      {L"Café", L"cafe", true},
      {L"CAFÉ", L"café", true},
      {L"ÄRZTE", L"ärzte", true},
      {L"Straße", L"STRASSE", true},
      {L"Ελλάδα", L"ελλαδα", true},
      {L"ΕΛΛΆΔΑ", L"ελλαδα", true},
      {L"Łódź", L"lodz", true},
      {L"Ñandú", L"nandu", true},
      {L"Ærø", L"ÆRO", true},
      {L"Gärtner", L"gartner", true},
      {L"Москва", L"МОСКВА", true},
      {L"e\u0301cole", L"ecole", true},  // a combining accent
      {L"记事本", L"记事本", true},
      {L"记事本", L"JISHIBEN", false},
      {L"Paint", L"Point", false},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(FoldForSearch(c.a) == FoldForSearch(c.b), c.same) << "a: " << testing::PrintToString(std::wstring(c.a));
  }
}

TEST(SearchFold, SharpSCountsAsTwoLetters) {
  // The folded text can be longer than the name: the seven letters of Maßband give eight units.
  EXPECT_EQ(FoldForSearch(L"ß"), u"SS");
  EXPECT_EQ(FoldForSearch(L"Maßband").size(), 8u);
}

TEST(SearchFold, CharactersBeyondTheBasicPlaneStayWhole) {
  std::wstring text;
  // wchar_t is a UTF-16 unit on Windows and a whole code point on Linux, so the input differs but
  // the expected pair does not.
  if constexpr (sizeof(wchar_t) == 2) {
    text = L"a\xD83D\xDE00";
  } else {
    text = std::wstring(L"a") + static_cast<wchar_t>(0x1F600);
  }
  EXPECT_EQ(FoldForSearch(text), u"A\xD83D\xDE00");
}

struct InitialsCase {
  const wchar_t* name;
  const char16_t* initials;
};

TEST(SearchFold, InitialsOfTheWords) {
  // A word also starts at a capital after a small letter and where letters and digits meet:
  // Office365Word gives O, 3 and W.
  const InitialsCase cases[] = {
      {L"Visual Studio Code", u"VSC"},
      {L"GNU Image Manipulation Program", u"GIMP"},
      {L"VisualStudioCode", u"VSC"},
      {L"7-Zip File Manager", u"7ZFM"},
      {L"Office365Word", u"O3W"},
      {L"notepad++", u"N"},
      {L"  (x86) tools", u"X8T"},
      {L"über_tool", u"UT"},
      {L"记事本", u"记"},
      {L"", u""},
  };
  for (const InitialsCase& c : cases) {
    EXPECT_EQ(FoldName(c.name).initials, c.initials) << testing::PrintToString(std::wstring(c.name));
  }
}

TEST(SearchFold, WordStartsPointIntoTheFoldedText) {
  const FoldedName name = FoldName(L"Große Welt");
  EXPECT_EQ(name.text, u"GROSSE WELT");
  ASSERT_EQ(name.word_starts.size(), 2u);
  EXPECT_EQ(name.word_starts[0], 0);
  // Große grows from five units to six, so WELT starts at 7, not 6.
  EXPECT_EQ(name.word_starts[1], 7);
}

}  // namespace
}  // namespace nimbril::search
