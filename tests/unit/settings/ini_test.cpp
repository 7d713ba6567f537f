/*
 * Checks the INI document: reading bytes in several encodings, the rules for lines, lookup without
 * regard to case, editing, and writing back as UTF-16LE. Most tests parse a small text or build a
 * document with Set, then compare lookups, name lists or the exact bytes written. Some parse the
 * written bytes again to see that the content survives the round trip. The helpers at the top make
 * the encoded input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/ini.h"
#include "base/text.h"

namespace nimbril {
namespace {

std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

std::string Utf16Be(std::wstring_view text) {
  std::string bytes = WideToUtf16LeBytes(text);
  // The bytes are swapped within each 16-bit unit, so the two halves of a surrogate pair keep
  // their order.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return "\xFE\xFF" + bytes;
}

std::string Utf8WithMark(std::wstring_view text) { return "\xEF\xBB\xBF" + WideToUtf8(text); }

// A literal with embedded zero bytes, without its terminator.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // A string made from a plain pointer would stop at the first zero byte; the array length keeps
  // them all. N counts the terminator, hence N - 1.
  return std::string(literal, N - 1);
}

TEST(IniParse, ReadsEveryEncodingByItsMark) {
  const std::wstring text = L"[Root]\r\nName=Caf\u00e9 \u7b80 \U0001F600\r\n";
  struct Case {
    const char* label;
    std::string bytes;
    std::wstring value;
  };
  // The 8-bit row takes its expected letter from AnsiToWide, so it holds under whichever code page
  // the system uses.
  const Case cases[] = {
      {"utf-16le", Utf16Le(text), L"Caf\u00e9 \u7b80 \U0001F600"},
      {"utf-16be", Utf16Be(text), L"Caf\u00e9 \u7b80 \U0001F600"},
      {"utf-8", Utf8WithMark(text), L"Caf\u00e9 \u7b80 \U0001F600"},
      // No mark: the system code page, so UTF-8 bytes are not decoded as UTF-8.
      {"8-bit", "[Root]\r\nName=Caf\xE9\r\n", L"Caf" + AnsiToWide("\xE9")},
  };
  for (const auto& c : cases) {
    const IniDocument doc = IniDocument::Parse(c.bytes);
    EXPECT_EQ(doc.Get(L"Root", L"Name"), c.value) << c.label;
  }
}

TEST(IniParse, LineRules) {
  // Blanks around section names, keys and values are dropped. Only the first equals sign splits a
  // line, so "Equation=a=b" has the value "a=b". A semicolon starts a comment only at the
  // beginning of a line, and a bracket inside a value opens no section. CR LF, LF alone and CR
  // alone each end a line.
  const std::string bytes =
      "stray=before any section\r\n"
      "\r\n"
      "  [  Root  ]  \r\n"
      "  Key One  =  spaced value  \r\n"
      "; comment=skipped\r\n"
      "  ;indented=comment\r\n"
      "no equals sign here\r\n"
      "=no key\r\n"
      "Equation=a=b\r\n"
      "Empty=\r\n"
      "Semi=x;y\r\n"
      "Bracket=[not a section]\r\n"
      "[Other]\n"
      "Lf=only\n"
      "[Third]\r"
      "Cr=only\r"
      "Last=no line end";
  const IniDocument doc = IniDocument::Parse(bytes);
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::wstring>{L"Root", L"Other", L"Third"}));
  EXPECT_EQ(doc.KeyNames(L"Root"),
            (std::vector<std::wstring>{L"Key One", L"Equation", L"Empty", L"Semi", L"Bracket"}));
  // A key with nothing after its equals sign has an empty value, while an absent key has none at
  // all; the optional keeps the two apart.
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    std::optional<std::wstring> value;
  };
  const Case cases[] = {
      {L"Root", L"Key One", L"spaced value"},
      {L"Root", L"Equation", L"a=b"},
      {L"Root", L"Empty", L""},
      {L"Root", L"Semi", L"x;y"},
      {L"Root", L"Bracket", L"[not a section]"},
      {L"Root", L"stray", std::nullopt},
      {L"Root", L"; comment", std::nullopt},
      {L"Root", L";indented", std::nullopt},
      {L"Root", L"", std::nullopt},
      {L"Other", L"Lf", L"only"},
      {L"Third", L"Cr", L"only"},
      {L"Third", L"Last", L"no line end"},
      {L"Missing", L"Lf", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.Get(c.section, c.key), c.value) << c.section << L"/" << c.key;
}

TEST(IniParse, FindsSectionsAndKeysWithoutRegardToCase) {
  const IniDocument doc = IniDocument::Parse(
      "[Root]\r\npageMargins.Left=90\r\nIconSize=60\r\n[ROOT]\r\niconsize=48\r\n[root]\r\nExtra=1\r\n");
  // Sections whose names differ only in case are merged, and the first spelling of the name stays.
  EXPECT_EQ(doc.SectionNames(), std::vector<std::wstring>{L"Root"});
  EXPECT_EQ(doc.Get(L"rOOt", L"PAGEMARGINS.LEFT"), L"90");
  // The later line wins and its spelling is the one kept.
  EXPECT_EQ(doc.Get(L"Root", L"ICONSIZE"), L"48");
  // The repeated key keeps its first place in the order even though its spelling and value come
  // from the later line.
  EXPECT_EQ(doc.KeyNames(L"Root"), (std::vector<std::wstring>{L"pageMargins.Left", L"iconsize", L"Extra"}));
  // Non-ASCII letters fold too.
  const IniDocument accents = IniDocument::Parse(Utf16Le(L"[\u00c9t\u00e9]\r\n\u0414\u043e=1\r\n"));
  EXPECT_EQ(accents.Get(L"\u00c9T\u00c9", L"\u0434\u041e"), L"1");
}

TEST(IniParse, SurvivesGarbageAndTruncation) {
  const std::string cases[] = {
      "",
      "\xFF\xFE",                            // lone marks
      "\xFE\xFF",
      "\xEF\xBB\xBF",
      "\xFF",
      "\xFF\xFE[",                           // odd byte after the mark
      Bytes("\xFF\xFE[\0R\0]\0\r\0\n\0k\0=\0v\0x"),  // odd last byte
      "\xEF\xBB\xBF[R]\r\nk=\xE7\xAE",       // truncated UTF-8
      Bytes("\0\0\0\0[\0\0"),
      "[",
      "]",
      "[]",
      "=",
      "\r\n\r\n\n\r",
  };
  for (const auto& bytes : cases) {
    const IniDocument doc = IniDocument::Parse(bytes);
    // Whatever was made of the damaged input, writing it and reading it again must give the same
    // sections.
    const IniDocument again = IniDocument::Parse(doc.Serialize());
    EXPECT_EQ(again.SectionNames(), doc.SectionNames()) << bytes.size();
  }
  const IniDocument odd = IniDocument::Parse(Bytes("\xFF\xFE[\0R\0]\0\r\0\n\0k\0=\0v\0x"));
  // The last byte is half a unit and is dropped, so the value ends at "v".
  EXPECT_EQ(odd.Get(L"R", L"k"), L"v");
  EXPECT_TRUE(IniDocument::Parse("\xFF\xFE").empty());
  // The two bytes of the unfinished character become a single replacement character.
  EXPECT_EQ(IniDocument::Parse("\xEF\xBB\xBF[R]\r\nk=\xE7\xAE").Get(L"R", L"k"), L"\uFFFD");
  // "[]" is a section with an empty name, and keeps what follows it.
  EXPECT_EQ(IniDocument::Parse("[]\r\na=1").Get(L"", L"a"), L"1");
}

TEST(IniParse, ReadsAVeryLongLine) {
  const std::string value(1 << 20, 'v');
  const IniDocument doc = IniDocument::Parse("[R]\r\nlong=" + value + "\r\nafter=1\r\n");
  const auto got = doc.Get(L"R", L"long");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), value.size());
  // The key after the value of 1,048,576 characters shows that reading goes on correctly past the
  // long line.
  EXPECT_EQ(doc.Get(L"R", L"after"), L"1");
}

TEST(IniSerialize, WritesUtf16LeWithMarkCrLfAndAnEmptyLineAfterEachSection) {
  IniDocument doc;
  doc.Set(L"Root", L"IconSize", L"48");
  doc.Set(L"Root", L"Name", L"\u00e9");
  doc.Set(L"apps", L"C:\\x.exe", L"3");
  const std::string expected = Utf16Le(
      L"[Root]\r\nIconSize=48\r\nName=\u00e9\r\n\r\n"
      L"[apps]\r\nC:\\x.exe=3\r\n\r\n");
  EXPECT_EQ(doc.Serialize(), expected);
  // The bytes are spelled out here so the check does not rest on the Utf16Le helper: the mark,
  // then "[", "R" and "o" with a zero byte after each. The length of 8 keeps those zeros in the
  // string.
  EXPECT_EQ(doc.Serialize().substr(0, 8), std::string("\xFF\xFE[\0R\0o\0", 8));
  EXPECT_EQ(IniDocument().Serialize(), "\xFF\xFE");
}

TEST(IniSerialize, NormalisesWhatWasRead) {
  // The empty line does not close the section, so b still belongs to Root, and the last line
  // counts without a line end.
  const IniDocument doc = IniDocument::Parse("junk\r\n [Root] \n a = 1 \n;c\n\n b=2");
  EXPECT_EQ(doc.Serialize(), Utf16Le(L"[Root]\r\na=1\r\nb=2\r\n\r\n"));
}

TEST(IniEdit, SetKeepsOrderAndTakesTheLatestSpelling) {
  IniDocument doc = IniDocument::Parse("[Root]\r\nA=1\r\nB=2\r\nC=3\r\n");
  // The key keeps its place between A and C but takes the new spelling, while the section stays
  // "Root" although it is addressed as "ROOT".
  doc.Set(L"ROOT", L"b", L"20");
  doc.Set(L"Root", L"D", L"4");
  EXPECT_EQ(doc.Serialize(), Utf16Le(L"[Root]\r\nA=1\r\nb=20\r\nC=3\r\nD=4\r\n\r\n"));
}

TEST(IniEdit, RemoveKeepsTheIndexOfTheKeysAfterIt) {
  IniDocument doc;
  for (int i = 0; i < 50; ++i) doc.Set(L"s", L"k" + std::to_wstring(i), std::to_wstring(i));
  EXPECT_TRUE(doc.Remove(L"S", L"K10"));
  EXPECT_FALSE(doc.Remove(L"s", L"k10"));
  EXPECT_FALSE(doc.Remove(L"nope", L"k1"));
  // Removing the very first key moves all the others up by one, so a lookup with stale positions
  // would return a neighbour's value below.
  EXPECT_TRUE(doc.Remove(L"s", L"k0"));
  for (int i = 1; i < 50; ++i) {
    if (i == 10) continue;
    EXPECT_EQ(doc.Get(L"s", L"k" + std::to_wstring(i)), std::to_wstring(i)) << i;
  }
  EXPECT_FALSE(doc.Get(L"s", L"k10"));
  // Setting the last key must find the existing entry and not append a second one: 50 keys less
  // the 2 removed leaves 48.
  doc.Set(L"s", L"k49", L"changed");
  EXPECT_EQ(doc.KeyNames(L"s").back(), L"k49");
  EXPECT_EQ(doc.Get(L"s", L"k49"), L"changed");
  EXPECT_EQ(doc.KeyNames(L"s").size(), 48u);
}

TEST(IniEdit, AValueCannotBreakIntoSeveralLines) {
  IniDocument doc;
  // Written as it stands, this value would read back as an extra key and an extra section. Each CR
  // and each LF becomes a space, so the CR LF leaves two spaces and the lone LF one.
  doc.Set(L"Root", L"CustomHotkey", L"x\r\nIconSize=10\n[Other]");
  const IniDocument again = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(again.SectionNames(), std::vector<std::wstring>{L"Root"});
  EXPECT_EQ(again.KeyNames(L"Root"), std::vector<std::wstring>{L"CustomHotkey"});
  EXPECT_EQ(again.Get(L"Root", L"CustomHotkey"), L"x  IconSize=10 [Other]");
}

TEST(IniEdit, LargeTablesFindEveryKey) {
  std::wstring text = L"[Lang]\r\n";
  for (int i = 0; i < 5000; ++i) text += L"Caption " + std::to_wstring(i) + L"=Text " + std::to_wstring(i) + L"\r\n";
  const IniDocument doc = IniDocument::Parse(Utf16Le(text));
  // Steps of 7 still spread 715 lookups over the whole table, in a different case from the stored
  // names. Caption 5000 is one past the last key.
  for (int i = 0; i < 5000; i += 7) {
    EXPECT_EQ(doc.Get(L"LANG", L"caption " + std::to_wstring(i)), L"Text " + std::to_wstring(i));
  }
  EXPECT_FALSE(doc.Get(L"Lang", L"Caption 5000"));
}

}  // namespace
}  // namespace nimbril
