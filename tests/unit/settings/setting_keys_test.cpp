/*
 * Checks the table of setting keys, setting::kAll, as a whole, so that a key added to it is
 * covered without a new test. The entries are variants of pointers to typed keys, and std::visit
 * with a generic lambda picks the matching ReadSetting, WriteSetting and SampleValue. Most round
 * trips serialize the store and parse it again, as a restart would. The later tests fix key
 * spellings, ranges and storage rules for named settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <variant>

#include "app/setting_keys.h"
#include "base/text.h"

namespace nimbril {
namespace {

std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

SettingsStore StoreOf(std::wstring_view root_lines) {
  return SettingsStore(IniDocument::Parse(Utf16Le(L"[Root]\r\n" + std::wstring(root_lines))));
}

// The store as the next start reads it back from the file.
SettingsStore Reloaded(const SettingsStore& store) {
  // Goes through the bytes instead of copying the store, so anything lost in formatting or parsing
  // is noticed.
  return SettingsStore(IniDocument::Parse(store.Serialize()));
}

// Gives failure messages a readable key name whatever type of key the entry points to.
std::string Name(const setting::AnySetting& entry) {
  return std::visit([](const auto* key) { return WideToUtf8(key->name); }, entry);
}

// A value other than the default that the key uses as it is.
bool SampleValue(const BoolSetting& key) { return !key.def; }
// Adds 7 to the default, or steps one below it if that would pass the upper limit: a default of 12
// gives 19. The step down relies on the default lying above the lower limit, otherwise the value
// would be clamped on reading.
int SampleValue(const IntSetting& key) {
  const int value = key.def + 7;
  return key.usable && value > key.usable->max ? key.def - 1 : value;
}
// A default of 0.2 gives 0.7. Halving is for defaults close to the upper limit and needs a default
// other than zero to yield a different value.
float SampleValue(const FloatSetting& key) {
  const float value = key.def + 0.5f;
  return key.usable && value > key.usable->max ? key.def / 2 : value;
}
// Adds a space and characters outside ASCII, so the round trip also covers the encoding of the
// file.
std::wstring SampleValue(const TextSetting& key) { return std::wstring(key.def) + L"x \u00c4\u4e2d"; }

// Defaults are held twice, in the key table and in the field initializers of LauncherSettings.
// This keeps the two in step.
TEST(SettingKeys, DefaultsAreTheFieldDefaultsOfLauncherSettings) {
  const LauncherSettings defaults;
  for (const setting::AnySetting& entry : setting::kAll) {
    std::visit([&](const auto* key) {
      EXPECT_EQ(defaults.*(key->field), key->def) << WideToUtf8(key->name);
    }, entry);
  }
}

// Guards against a copied table entry in which the name or the field was not changed.
TEST(SettingKeys, EveryKeyHasItsOwnNameAndField) {
  EXPECT_EQ(std::size(setting::kAll), 61u);
  std::set<std::wstring> names;
  std::set<const void*> fields;
  const LauncherSettings settings;
  for (const setting::AnySetting& entry : setting::kAll) {
    std::visit([&](const auto* key) {
      // Names are compared in upper case because lookup ignores case: two keys differing only in
      // case would share one line in the file.
      EXPECT_TRUE(names.insert(UpperCase(key->name)).second) << WideToUtf8(key->name);
      // Addresses inside one settings object identify the fields, so two keys pointing at the same
      // member collide here.
      EXPECT_TRUE(fields.insert(&(settings.*(key->field))).second) << WideToUtf8(key->name);
    }, entry);
  }
}

TEST(SettingKeys, AWrittenValueReadsBackUnderEveryKey) {
  for (const setting::AnySetting& entry : setting::kAll) {
    std::visit([&](const auto* key) {
      const auto value = SampleValue(*key);
      SettingsStore store;
      WriteSetting(store, *key, value);
      SettingsStore next = Reloaded(store);
      EXPECT_EQ(ReadSetting(next, *key), value) << Name(entry);
      // Still there: a value that is not the default stays in the file.
      EXPECT_NE(next.document().Find(kSettingsSection, key->name), nullptr) << Name(entry);
    }, entry);
  }
}

TEST(SettingKeys, ADefaultWriteLeavesTheFileUnlessTheKeyIsAlwaysStored) {
  for (const setting::AnySetting& entry : setting::kAll) {
    std::visit([&](const auto* key) {
      using Key = std::remove_cvref_t<decltype(*key)>;
      // Starts with the key present, so a write that should remove it has something to remove.
      SettingsStore store = StoreOf(std::wstring(key->name) + L"=1\r\n");
      WriteSetting(store, *key, typename Key::Value(key->def));
      // Booleans are always stored on writing, integers only with kAlwaysWrite, floats and texts
      // not at all when at their default.
      bool kept = std::is_same_v<Key, BoolSetting>;
      // Only the IntSetting case looks at storage, so this must be if constexpr: the body is also
      // instantiated for the other key types.
      if constexpr (std::is_same_v<Key, IntSetting>) kept = key->storage == IntStorage::kAlwaysWrite;
      EXPECT_EQ(store.document().Find(kSettingsSection, key->name) != nullptr, kept) << Name(entry);
      SettingsStore next = Reloaded(store);
      EXPECT_EQ(ReadSetting(next, *key), key->def) << Name(entry);
      // The next start's read drops it in any case.
      EXPECT_EQ(next.document().Find(kSettingsSection, key->name), nullptr) << Name(entry);
    }, entry);
  }
}

// The spelling written is the one in the key's name, not the C++ identifier: setting::IconSize
// writes Iconsize, and pageMarginsLeft writes a dotted name.
TEST(SettingKeys, WritesUseTheKeySpellingsOfTheFile) {
  SettingsStore store;
  WriteSetting(store, setting::pageMarginsLeft, 90);
  WriteSetting(store, setting::IconSize, 72);
  WriteSetting(store, setting::IsDeskMode, true);
  WriteSetting(store, setting::BackgroundBlurRadius, 25.5f);
  WriteSetting(store, setting::LangName, L"Deutsch");
  EXPECT_EQ(store.Serialize(), Utf16Le(L"[Root]\r\npageMargins.Left=90\r\nIconsize=72\r\n"
                                       L"IsDeskMode=1\r\nBackgroundBlurRadius=25.5\r\n"
                                       L"LangName=Deutsch\r\n\r\n"));
}

TEST(SettingKeys, IconVertSpaceIsStoredEvenAtItsDefault) {
  SettingsStore store = StoreOf(L"IconVertSpace=40\r\n");
  WriteSetting(store, setting::IconVertSpace, 35);
  EXPECT_EQ(store.Serialize(), Utf16Le(L"[Root]\r\nIconVertSpace=35\r\n\r\n"));
  // The next start reads it at its default and removes it again.
  SettingsStore next = Reloaded(store);
  EXPECT_EQ(ReadLauncherSettings(next).IconVertSpace, 35);
  EXPECT_EQ(next.Serialize(), Utf16Le(L"[Root]\r\n\r\n"));
}

// Limits apply to the value handed out, not to the stored text. A fade of 100000 is used as 2 but
// remains 100000 in the file.
TEST(SettingKeys, ValuesThatWouldBreakTheLauncherAreUsedInsideTheirRange) {
  // Exactly one of the two member pointers is set in a case, and the expected value is a double so
  // that it can hold either type.
  struct Case {
    const wchar_t* line;
    float LauncherSettings::*float_field;
    int LauncherSettings::*int_field;
    double used;
  };
  using LS = LauncherSettings;
  const Case cases[] = {
      {L"OrbitelFadInDur=100000", &LS::OrbitelFadInDur, nullptr, 2.0},
      {L"OrbitelFadOutDur=3e38", &LS::OrbitelFadOutDur, nullptr, 2.0},
      {L"OrbitelFadOutDur=-1", &LS::OrbitelFadOutDur, nullptr, 0.0},
      {L"OrbitelFadInDur=1.5", &LS::OrbitelFadInDur, nullptr, 1.5},
      {L"ClickScaleAniDur=86400", &LS::ClickScaleAniDur, nullptr, 2.0},
      {L"ClickScaleAniDur=-0.2", &LS::ClickScaleAniDur, nullptr, 0.0},
      {L"BackgroundBlurRadius=3e38", &LS::BackgroundBlurRadius, nullptr, 254.0},
      {L"BackgroundBlurRadius=-30", &LS::BackgroundBlurRadius, nullptr, 0.0},
      {L"BackgroundBlurRadius=60", &LS::BackgroundBlurRadius, nullptr, 60.0},
      {L"HotScreenCornerDelay=-1", nullptr, &LS::HotScreenCornerDelay, 0},
      {L"HotScreenCornerDelay=2147483647", nullptr, &LS::HotScreenCornerDelay, 60000},
      {L"HotScreenCornerDelay=400", nullptr, &LS::HotScreenCornerDelay, 400},
      {L"ShortcutCaptionFontSize=100000", nullptr, &LS::ShortcutCaptionFontSize, 200},
      {L"ShortcutCaptionFontSize=-12", nullptr, &LS::ShortcutCaptionFontSize, 1},
      {L"ShortcutCaptionFontSize=72", nullptr, &LS::ShortcutCaptionFontSize, 72},
      {L"PageIndicatorBottomOffset=-2147483648", nullptr, &LS::PageIndicatorBottomOffset, 0},
      {L"PageIndicatorBottomOffset=45", nullptr, &LS::PageIndicatorBottomOffset, 45},
  };
  for (const Case& c : cases) {
    const std::wstring line = std::wstring(c.line) + L"\r\n";
    SettingsStore store = StoreOf(line);
    const LauncherSettings s = ReadLauncherSettings(store);
    // A null float_field selects the integer member.
    const double used = c.float_field ? static_cast<double>(s.*c.float_field) : s.*c.int_field;
    EXPECT_EQ(used, c.used) << WideToUtf8(c.line);
    // The file keeps what the user wrote.
    EXPECT_EQ(store.Serialize(), Utf16Le(L"[Root]\r\n" + line + L"\r\n")) << WideToUtf8(c.line);
  }
}

// NaN and both infinities give the default instead of the nearest limit: infinite blur becomes 30,
// not 254. That holds for keys without a range as well, while a finite 7.0 for such a key passes
// unchanged.
TEST(SettingKeys, NonFiniteFloatsAreNeverUsed) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(UsableValue(setting::OrbitelFadInDur, kNaN), 0.2f);
  EXPECT_EQ(UsableValue(setting::BackgroundBlurRadius, kInf), 30.0f);
  EXPECT_EQ(UsableValue(setting::BackgroundBlurRadius, -kInf), 30.0f);
  EXPECT_EQ(UsableValue(setting::ShortcutCaptionFontBorderOpacity, kNaN), 0.2f);
  EXPECT_EQ(UsableValue(setting::ShortcutCaptionFontBorderOpacity, 7.0f), 7.0f);
}

// Negative and zero values are passed on as they are, so code using these fields can't rely on a
// lower limit.
TEST(SettingKeys, KeysWithoutARangeKeepTheirValue) {
  SettingsStore store = StoreOf(L"pageMargins.Left=-400\r\nDefPageIndex=-3\r\nAutoBackupThemeCount=0\r\n");
  const LauncherSettings s = ReadLauncherSettings(store);
  EXPECT_EQ(s.pageMarginsLeft, -400);
  EXPECT_EQ(s.DefPageIndex, -3);
  EXPECT_EQ(s.AutoBackupThemeCount, 0);
}

}  // namespace
}  // namespace nimbril
