#include <gtest/gtest.h>

#include "activation/shortcut_text.h"

namespace nimbril {
namespace {

TEST(ActivationShortcutText, ParsesTheForms) {
  struct Case {
    const wchar_t* text;
    std::optional<Shortcut> expected;
  };
  // The flags stand in the order Ctrl, Shift, Alt. Function keys count up from 0x70 for F1, so F5
  // is 0x74 and F24 is 0x87. Case and outer spaces do not matter, but a repeated modifier, a
  // second key or a leading zero as in F05 rejects the whole text.
  const Case cases[] = {
      {L"Ctrl+Alt+L", Shortcut{true, false, true, 'L'}},
      {L"alt+ctrl+l", Shortcut{true, false, true, 'L'}},
      {L"shift+f5", Shortcut{false, true, false, 0x74}},
      {L"Alt+Space", Shortcut{false, false, true, 0x20}},
      {L"Ctrl+Shift+Alt+F24", Shortcut{true, true, true, 0x87}},
      {L"Ctrl+7", Shortcut{true, false, false, '7'}},
      {L"Ctrl+PgDn", Shortcut{true, false, false, 0x22}},
      {L"CTRL+ESC", Shortcut{true, false, false, 0x1B}},
      {L"Ctrl+Left", Shortcut{true, false, false, 0x25}},
      {L"  Ctrl+Del ", Shortcut{true, false, false, 0x2E}},
      {L"F7", Shortcut{false, false, false, 0x76}},
      {L"", std::nullopt},
      {L"Ctrl+", std::nullopt},
      {L"Foo", std::nullopt},
      {L"Ctrl+Foo", std::nullopt},
      {L"Ctrl+Ctrl+L", std::nullopt},
      {L"Ctrl+F0", std::nullopt},
      {L"Ctrl+F25", std::nullopt},
      {L"Ctrl+F05", std::nullopt},
      {L"Ctrl+L+K", std::nullopt},
      {L"Ctrl L", std::nullopt},
      {L"Ctrl+\u00e9", std::nullopt},
  };
  for (const Case& c : cases) {
    // A failure names its case by the length of the text, such as 8 for "Ctrl+F25".
    EXPECT_EQ(ParseShortcutText(c.text), c.expected) << static_cast<int>(std::wstring(c.text).size());
  }
}

TEST(ActivationShortcutText, WritesTheTextTheParserReadsBack) {
  struct Case {
    Shortcut shortcut;
    const wchar_t* text;
  };
  const Case cases[] = {
      {{true, false, true, 'L'}, L"Ctrl+Alt+L"},
      {{true, true, true, 0x87}, L"Shift+Ctrl+Alt+F24"},
      {{false, true, false, 0x74}, L"Shift+F5"},
      {{false, false, true, 0x20}, L"Alt+Space"},
      {{true, false, false, '0'}, L"Ctrl+0"},
      {{true, false, false, 0x22}, L"Ctrl+PgDn"},
      {{false, false, false, 0x76}, L"F7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutText(c.shortcut), c.text);
    EXPECT_EQ(ParseShortcutText(ShortcutText(c.shortcut)), c.shortcut) << c.text;
  }
  // No key, or one the parser has no name for: no text, so nothing unreadable is stored.
  EXPECT_EQ(ShortcutText({true, false, false, 0}), L"");
  EXPECT_EQ(ShortcutText({true, false, false, 0xBA}), L"");  // the ";" key
  EXPECT_EQ(ShortcutText({true, false, false, 0x60}), L"");  // numeric keypad 0
}

// A letter needs more than Shift, since typing a capital would otherwise set off the shortcut.
// Function keys pass alone, except F12, which Ctrl does not make acceptable either.
TEST(ActivationShortcutText, WhatMayBeTakenFromEveryProgram) {
  EXPECT_TRUE(MayRegisterSystemWide({true, false, true, 'L'}));
  EXPECT_TRUE(MayRegisterSystemWide({false, false, true, 0x20}));
  EXPECT_TRUE(MayRegisterSystemWide({false, true, false, 0x74}));  // Shift+F5
  EXPECT_TRUE(MayRegisterSystemWide({false, false, false, 0x76}));  // F7 alone
  EXPECT_FALSE(MayRegisterSystemWide({false, false, false, 0x7B}));  // F12
  EXPECT_FALSE(MayRegisterSystemWide({true, false, false, 0x7B}));   // Ctrl+F12 too
  EXPECT_FALSE(MayRegisterSystemWide({false, false, false, 'L'}));   // a plain letter
  EXPECT_FALSE(MayRegisterSystemWide({false, true, false, 'L'}));    // a capital letter
}

}  // namespace
}  // namespace nimbril
