/*
 * Tests the layer below the typed keys: parsing and formatting of numbers, and a store that keeps
 * only values differing from their defaults. Reads remove keys that are at their default or
 * unparsable, and writes remove numbers and texts set to their default, so most tests look at the
 * document after each call. Recorded writes can be laid over a file that is read later. The last
 * tests judge raw file bytes before any parsing: one check looks for garbage, the stricter one for
 * a file written to its end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "app/settings_store.h"
#include "base/text.h"

namespace nimbril {
namespace {

std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

SettingsStore StoreOf(std::wstring_view root_lines) {
  return SettingsStore(IniDocument::Parse(Utf16Le(L"[Root]\r\n" + std::wstring(root_lines))));
}

// Looks into the document directly. Using a ReadSetting call to test for a key could itself remove
// it.
bool Has(const SettingsStore& store, std::wstring_view key) {
  return store.document().Get(L"Root", key).has_value();
}

// Decimal numbers must fit a signed 32-bit int, while hexadecimal ones fill 32 bits and are taken
// as a bit pattern, so $FFFFFFFF is -1 but 2147483648 is refused. Leading zeros don't count
// towards the width. A sign is allowed only before decimal digits, and the whole text has to be
// used up.
TEST(SettingInt, AcceptsDecimalAndHexadecimal) {
  struct Case {
    const wchar_t* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {L"12", 12},
      {L"-5", -5},
      {L"+7", 7},
      {L"007", 7},
      {L"2147483647", INT_MAX},
      {L"-2147483648", INT_MIN},
      {L"0x1F", 31},
      {L"0X1f", 31},
      {L"$FF", 255},
      {L"$ffffff", 0xFFFFFF},
      {L"$FFFFFFFF", -1},
      {L"0x80000000", INT_MIN},
      {L"$00000000FF", 255},
      {L"2147483648", std::nullopt},
      {L"-2147483649", std::nullopt},
      {L"99999999999999999999", std::nullopt},
      {L"$100000000", std::nullopt},
      {L"", std::nullopt},
      {L"-", std::nullopt},
      {L"0x", std::nullopt},
      {L"$", std::nullopt},
      {L"12a", std::nullopt},
      {L"1.5", std::nullopt},
      {L"0xG", std::nullopt},
      {L"--5", std::nullopt},
      {L"-$10", std::nullopt},
      {L"abc", std::nullopt},
      {L"\uFF11", std::nullopt},  // a full-width digit is not a digit here
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettingInt(c.text), c.value) << c.text;
}

// Only a point separates decimals, whatever the user's locale. A value too large for a float, such
// as 1e50, is refused instead of becoming infinity, and a plus sign may not be followed by a
// second sign.
TEST(SettingFloat, ReadsPointDecimalsOnly) {
  struct Case {
    const wchar_t* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {L"25.5", 25.5f},
      {L"0.2", 0.2f},
      {L"-1", -1.0f},
      {L"+3.5", 3.5f},
      {L"1e3", 1000.0f},
      {L"2.5E-1", 0.25f},
      {L".5", 0.5f},
      {L"30", 30.0f},
      {L"25,5", std::nullopt},
      {L"nan", std::nullopt},
      {L"inf", std::nullopt},
      {L"-inf", std::nullopt},
      {L"1e50", std::nullopt},
      {L"", std::nullopt},
      {L"+", std::nullopt},
      {L"+-1", std::nullopt},
      {L"1.5x", std::nullopt},
      {L"0x10", std::nullopt},
      {L"\u0663", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettingFloat(c.text), c.value) << c.text;
}

// The text is the short one that still identifies the float: 0.2f gives 0.2 and not 0.200000003,
// and a whole number has no point.
TEST(SettingFloat, FormatsShortTextsWithAPoint) {
  struct Case {
    float value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {25.5f, L"25.5"}, {0.2f, L"0.2"}, {0.16f, L"0.16"}, {30.0f, L"30"}, {-1.25f, L"-1.25"}, {0.0f, L"0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSettingFloat(c.value), c.text) << c.value;
}

// The step of 104729 samples about 41,000 of the 2^32 bit patterns, roughly 80 for each exponent
// and sign. The counter is 64 bits wide because a 32-bit one would wrap around and never pass the
// end condition.
TEST(SettingFloat, EveryFormattedValueReadsBackExactly) {
  // A spread of bit patterns across every exponent, both signs.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 104729) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    float value;
    // Copying the bytes is the defined way to view an integer's bits as a float.
    std::memcpy(&value, &pattern, sizeof value);
    // Infinities and NaN have no text form in the settings, so they are left out.
    if (!std::isfinite(value)) continue;
    const std::wstring text = FormatSettingFloat(value);
    // A comma would mean that the locale had leaked into the formatting.
    ASSERT_EQ(text.find(L','), std::wstring::npos) << text;
    const auto back = ParseSettingFloat(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(*back, value) << text;
  }
}

// All the reads share one store, and each is followed at once by a look at its key. Comparison is
// by value for numbers, so 30.0 goes when the default is 30, and exact for texts.
TEST(SettingsRead, ValuesAtTheirDefaultLeaveTheStore) {
  SettingsStore s = StoreOf(
      L"Iconsize=60\r\nitemCountEveryRow=8\r\nFontName=Arial\r\nFontStyle=Bold\r\n"
      L"Blur=30.0\r\nFade=0.25\r\nF12=1\r\nTray=1\r\nBad=abc\r\nCase=bold\r\n");
  // Stored as Iconsize and asked for as IconSize: the lookup and the removal both ignore case.
  EXPECT_EQ(s.ReadSettingInt(L"Root", L"IconSize", 60), 60);
  EXPECT_FALSE(Has(s, L"Iconsize"));
  EXPECT_EQ(s.ReadSettingInt(L"Root", L"itemCountEveryRow", 7), 8);
  EXPECT_TRUE(Has(s, L"itemCountEveryRow"));
  EXPECT_EQ(s.ReadSettingString(L"Root", L"FontName", L"Microsoft YaHei"), L"Arial");
  EXPECT_TRUE(Has(s, L"FontName"));
  EXPECT_EQ(s.ReadSettingString(L"Root", L"FontStyle", L"Bold"), L"Bold");
  EXPECT_FALSE(Has(s, L"FontStyle"));
  // Texts compare exactly: another letter case is another value.
  EXPECT_EQ(s.ReadSettingString(L"Root", L"Case", L"Bold"), L"bold");
  EXPECT_TRUE(Has(s, L"Case"));
  EXPECT_EQ(s.ReadSettingFloat(L"Root", L"Blur", 30.0f), 30.0f);
  EXPECT_FALSE(Has(s, L"Blur"));
  EXPECT_EQ(s.ReadSettingFloat(L"Root", L"Fade", 0.2f), 0.25f);
  EXPECT_TRUE(Has(s, L"Fade"));
  EXPECT_TRUE(s.ReadSettingBool(L"Root", L"F12", true));
  EXPECT_FALSE(Has(s, L"F12"));
  EXPECT_TRUE(s.ReadSettingBool(L"Root", L"Tray", false));
  EXPECT_TRUE(Has(s, L"Tray"));
  // Not a number: the default, and the key goes with it.
  EXPECT_EQ(s.ReadSettingInt(L"Root", L"Bad", 5), 5);
  EXPECT_FALSE(Has(s, L"Bad"));
  // A missing key is not added by a read.
  EXPECT_EQ(s.ReadSettingInt(L"Root", L"Missing", 3), 3);
  EXPECT_FALSE(Has(s, L"Missing"));
}

// The text is parsed as an integer and anything but zero is true. The comparison with the default
// is made on the boolean, so 2 is dropped when the default is true. Words, even true, don't parse:
// they give the default and are removed.
TEST(SettingsRead, BooleansAreIntegerReads) {
  struct Case {
    const wchar_t* stored;
    bool def;
    bool value;
    bool kept;
  };
  const Case cases[] = {
      {L"1", true, true, false},  {L"2", true, true, false},     {L"-1", false, true, true},
      {L"0", true, false, true},  {L"0x0", true, false, true},   {L"$1", false, true, true},
      {L"abc", false, false, false}, {L"abc", true, true, false}, {L"true", false, false, false},
  };
  for (const auto& c : cases) {
    SettingsStore s = StoreOf(std::wstring(L"B=") + c.stored + L"\r\n");
    EXPECT_EQ(s.ReadSettingBool(L"Root", L"B", c.def), c.value) << c.stored;
    EXPECT_EQ(Has(s, L"B"), c.kept) << c.stored;
  }
}

// Neighbouring floats near 0.2 are about 0.000000015 apart, so 0.200000001 rounds to the same
// float as 0.2 and counts as the default. In double precision the key would stay.
TEST(SettingsRead, FloatsCompareInSinglePrecision) {
  SettingsStore s = StoreOf(L"Opacity=0.200000001\r\n");
  EXPECT_EQ(s.ReadSettingFloat(L"Root", L"Opacity", 0.2f), 0.2f);
  EXPECT_FALSE(Has(s, L"Opacity"));
}

// Each pair of writes first stores a value and then sets the default again, which must take the
// line away instead of storing the default.
TEST(SettingsWrite, TheDefaultRemovesTheKey) {
  SettingsStore s;
  s.WriteSettingInt(L"Root", L"itemCountEveryRow", 8, 7);
  EXPECT_EQ(s.document().Get(L"Root", L"itemCountEveryRow"), L"8");
  s.WriteSettingInt(L"Root", L"itemCountEveryRow", 7, 7);
  EXPECT_FALSE(Has(s, L"itemCountEveryRow"));

  // Storing 0 when the default is 3 shows that zero is not treated as nothing to store.
  s.WriteSettingInt(L"Root", L"HotScreenCorner", 0, 3);
  EXPECT_EQ(s.document().Get(L"Root", L"HotScreenCorner"), L"0");
  s.WriteSettingInt(L"Root", L"HotScreenCorner", 3, 3);
  EXPECT_FALSE(Has(s, L"HotScreenCorner"));

  s.WriteSettingString(L"Root", L"LangName", L"Deutsch", L"Default");
  EXPECT_EQ(s.document().Get(L"Root", L"LangName"), L"Deutsch");
  s.WriteSettingString(L"Root", L"LangName", L"Default", L"Default");
  EXPECT_FALSE(Has(s, L"LangName"));

  s.WriteSettingFloat(L"Root", L"BackgroundBlurRadius", 25.5f, 30.0f);
  EXPECT_EQ(s.document().Get(L"Root", L"BackgroundBlurRadius"), L"25.5");
  // A read of a value that differs from its default leaves the key alone.
  EXPECT_EQ(s.ReadSettingFloat(L"Root", L"BackgroundBlurRadius", 30.0f), 25.5f);
  EXPECT_TRUE(Has(s, L"BackgroundBlurRadius"));
  s.WriteSettingFloat(L"Root", L"BackgroundBlurRadius", 30.0f, 30.0f);
  EXPECT_FALSE(Has(s, L"BackgroundBlurRadius"));
  // A value no text can hold is not stored.
  s.WriteSettingFloat(L"Root", L"BackgroundBlurRadius", std::nanf(""), 30.0f);
  EXPECT_FALSE(Has(s, L"BackgroundBlurRadius"));

  s.WriteSettingInt(L"Root", L"Negative", -12, 0);
  EXPECT_EQ(s.document().Get(L"Root", L"Negative"), L"-12");
}

// kAlwaysWrite takes the place of the default argument, so the write has nothing to compare with
// and stores 35. The later read is given the default and removes the key.
TEST(SettingsWrite, AlwaysWriteStoresTheDefaultUntilTheNextRead) {
  SettingsStore s;
  s.WriteSettingInt(L"Root", L"IconVertSpace", 35, kAlwaysWrite);
  EXPECT_EQ(s.document().Get(L"Root", L"IconVertSpace"), L"35");
  EXPECT_EQ(s.ReadSettingInt(L"Root", L"IconVertSpace", 35), 35);
  EXPECT_FALSE(Has(s, L"IconVertSpace"));
}

// WriteSettingBool takes no default, so both values are stored. They go once a read supplies a
// default that they equal.
TEST(SettingsWrite, BooleansStayUntilTheNextRead) {
  SettingsStore s;
  s.WriteSettingBool(L"Root", L"FullScreenMode", true);
  s.WriteSettingBool(L"Root", L"HideTrayIcon", false);
  EXPECT_EQ(s.Serialize(), Utf16Le(L"[Root]\r\nFullScreenMode=1\r\nHideTrayIcon=0\r\n\r\n"));
  EXPECT_TRUE(s.ReadSettingBool(L"Root", L"FullScreenMode", true));
  EXPECT_FALSE(s.ReadSettingBool(L"Root", L"HideTrayIcon", false));
  EXPECT_EQ(s.Serialize(), Utf16Le(L"[Root]\r\n\r\n"));
}

// The write finds the old line whatever its case and replaces both name and value, so the file
// never holds the key twice.
TEST(SettingsWrite, AWriteKeepsTheWritersSpelling) {
  SettingsStore s = StoreOf(L"iconsize=48\r\n");
  s.WriteSettingInt(L"Root", L"IconSize", 72, 60);
  EXPECT_EQ(s.Serialize(), Utf16Le(L"[Root]\r\nIconSize=72\r\n\r\n"));
}


// Rebased replays the recorded writes on a newly parsed document. The file's itemCountEveryRow=6
// becomes 9, the later of two writes, in its old place. HotScreenCorner=1 goes, as setting the
// default is replayed as a removal. IsDeskMode is added at the end, and IconSize=72 was not
// written and stays.
TEST(SettingsRebase, WritesMadeBeforeTheFileWasReadAreLaidOverIt) {
  SettingsStore s;
  s.RecordWrites(true);
  // Had this been remembered as a removal, IconSize=72 would be missing from the result.
  s.ReadSettingInt(L"Root", L"IconSize", 60);  // reads are not remembered
  s.WriteSettingInt(L"Root", L"itemCountEveryRow", 8, 7);
  s.WriteSettingInt(L"Root", L"HotScreenCorner", 3, 3);  // back to the default: removed
  s.WriteSettingBool(L"Root", L"IsDeskMode", true);
  s.WriteSettingInt(L"Root", L"itemCountEveryRow", 9, 7);

  const SettingsStore rebased = s.Rebased(
      IniDocument::Parse(Utf16Le(L"[Root]\r\nIconSize=72\r\nHotScreenCorner=1\r\nitemCountEveryRow=6\r\n\r\n")));
  EXPECT_EQ(rebased.Serialize(),
            Utf16Le(L"[Root]\r\nIconSize=72\r\nitemCountEveryRow=9\r\nIsDeskMode=1\r\n\r\n"));
}

// One write comes before recording, one during it and one after it. None may reach the result,
// which has to equal the file byte for byte.
TEST(SettingsRebase, NothingIsRememberedWhenNotRecording) {
  SettingsStore s;
  s.WriteSettingInt(L"Root", L"itemCountEveryRow", 8, 7);
  s.RecordWrites(true);
  s.WriteSettingInt(L"Root", L"IconSize", 72, 60);
  s.RecordWrites(false);  // forgets what it had
  s.WriteSettingInt(L"Root", L"DefPageIndex", 2, 0);
  const std::string file = Utf16Le(L"[Root]\r\nLangName=Deutsch\r\n\r\n");
  EXPECT_EQ(s.Rebased(IniDocument::Parse(file)).Serialize(), file);
}

// Takes unsigned char so that values above 0x7F can be listed without a narrowing error.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Damage means bytes that can't be settings text: NUL characters, broken encoding, or keys outside
// a section. Empty files, blank lines and comments are not damage, since nothing in them
// contradicts the format.
TEST(SettingsDamage, TellsGarbageFromSettingsText) {
  std::string noise;
  // A fixed formula gives the same noise on every run. It takes all values from 0 to 250, NUL
  // included.
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;
  };
  // In the NUL case the literal is split so that the 2 is not read as part of the octal escape.
  // The explicit length is needed because the string would otherwise end at the NUL: 8 + 10 + 1 +
  // 1 = 20 bytes, up to and including the 2.
  const Case cases[] = {
      {"written by the program", Utf16Le(L"[Root]\r\nIconSize=72\r\n\r\n"), false},
      {"empty store", Utf16Le(L""), false},
      {"empty file", "", false},
      {"blank lines", "\r\n  \r\n\t\r\n", false},
      {"comments only", "; nothing yet\r\n", false},
      {"hand-written 8-bit", "[Root]\nIconSize=72\n", false},
      {"utf-8 with mark", "\xEF\xBB\xBF[Root]\r\nShortcutCaptionFontName=Caf\xC3\xA9\r\n", false},
      {"random bytes", noise, true},
      {"nul in the text", std::string("[Root]\r\nIconSize=7\0" "2\r\n", 20), true},
      {"broken utf-8", "\xEF\xBB\xBF[Root]\r\nLangName=\xC3\x28\r\n", true},
      {"keys without a section", "IconSize=72\r\nitemCountEveryRow=8\r\n", true},
      {"utf-16 cut in a character", Utf16Le(L"[Root]\r\n") + "\x41", true},
      {"binary header", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsBytesLookDamaged(c.bytes), c.damaged) << c.name;
}

// Stricter than the damage check: the byte order mark has to be there and the text has to end with
// the blank line after the last section. An empty store, just the mark, is complete, but a file of
// zero bytes is not.
TEST(SettingsDamage, OnlyWholeFilesAsTheProgramWritesThemAreComplete) {
  const std::string whole = Utf16Le(L"[Root]\r\nIconSize=72\r\nIsDeskMode=1\r\n\r\n");
  EXPECT_TRUE(IsCompleteSettingsFile(whole));
  EXPECT_TRUE(IsCompleteSettingsFile(Utf16Le(L"")));
  EXPECT_FALSE(IsCompleteSettingsFile(""));
  // Four bytes are one CR LF in UTF-16. What remains is readable settings text, so only the
  // missing blank line gives the cut away.
  EXPECT_FALSE(IsCompleteSettingsFile(whole.substr(0, whole.size() - 4)));  // cut after a line
  EXPECT_FALSE(IsCompleteSettingsFile(whole.substr(0, 20)));
  // Leaves an odd number of bytes and so half a character.
  EXPECT_FALSE(IsCompleteSettingsFile(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(IsCompleteSettingsFile(std::string(whole.size(), '\0')));  // space taken, never written
  EXPECT_FALSE(IsCompleteSettingsFile("[Root]\r\nIconSize=72\r\n\r\n"));  // not in the written form
}

}  // namespace
}  // namespace nimbril
