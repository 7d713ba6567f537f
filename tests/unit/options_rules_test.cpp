// The options dialog's rules: what each control stores (or removes) in the settings
// file, typed numbers limited to their slider, and when "Apply" may lay the items
// out from the snapshot taken at opening.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/options_rules.h"

namespace nimbril::dialogs {
namespace {

// The key is a variant of pointers to settings of different value types; a generic visitor can
// read the name from whichever one it holds.
std::wstring_view NameOf(const setting::AnySetting& key) {
  return std::visit([](const auto* k) { return k->name; }, key);
}

// The text the file holds for the key after the write, or nothing when the key left it.
std::optional<std::wstring> StoredText(const OptionWrite& write) {
  // The key is seeded with "before" so that the outcomes can be told apart: a stored value
  // replaces it, a removal leaves nothing, and a write without effect would still show "before".
  SettingsStore store;
  store.WriteSettingString(kSettingsSection, NameOf(write.key), L"before", L"");
  EXPECT_TRUE(WriteOption(store, write));
  return store.document().Get(kSettingsSection, NameOf(write.key));
}

// Follows a number typed beside a slider: find the binding, limit the text to its min and max,
// pair the result with its key. For "2" on a slider that starts at 4, the write carries 4.
OptionWrite SliderWrite(std::wstring_view slider, std::wstring_view typed) {
  const SliderBinding* s = FindSlider(slider);
  EXPECT_NE(s, nullptr);
  const std::optional<int> value = CommitTypedNumber(typed, s->min, s->max);
  EXPECT_TRUE(value);
  return {s->key, value.value_or(0)};
}

TEST(OptionsRules, ControlsStoreTheirTextOrRemoveTheKey) {
  const std::optional<std::wstring> none;
  struct Case {
    const char* what;
    OptionWrite write;
    std::optional<std::wstring> stored;
  };
  // Corner 3 and icon size 60 equal their defaults, so their keys leave the file, but row space 35
  // and the booleans are stored regardless. Typed numbers are limited, not refused, so 999 ends at
  // 300. HudCheckBox5 is inverted: it shows that dragging is allowed while its setting disables
  // dragging, so checked stores 0. With both fade arguments true, Smooth beats None and stores 2.
  const Case cases[] = {
      {"corner 3, the default", *HotCornerWrite(3), none},
      {"corner 1", *HotCornerWrite(1), L"1"},
      {"corner None", *HotCornerWrite(0), L"0"},
      {"7 columns, the default", SliderWrite(L"HudTrackBar2", L"7"), none},
      {"8 columns", SliderWrite(L"HudTrackBar2", L"8"), L"8"},
      {"2 columns typed end at 4", SliderWrite(L"HudTrackBar2", L"2"), L"4"},
      {"margin 999 typed ends at 300", SliderWrite(L"HudTrackBar4", L"999"), L"300"},
      {"top margin -500", SliderWrite(L"HudTrackBar5", L"-500"), L"-100"},
      {"row space 35 is always stored", SliderWrite(L"HudTrackBar6", L"35"), L"35"},
      {"icon size 60, the default", SliderWrite(L"HudTrackBar1", L"60"), none},
      {"icon size 12.6 typed", SliderWrite(L"HudTrackBar1", L"12.6"), L"32"},
      {"indicator 0 typed", SliderWrite(L"HudTrackBar8", L"0"), L"1"},
      {"blur 25.5 typed", {&setting::BackgroundBlurRadius, *CommitTypedBlurRadius(L"25.5")}, L"25.5"},
      {"blur 99 typed", {&setting::BackgroundBlurRadius, *CommitTypedBlurRadius(L"99")}, L"60"},
      {"blur 30, the default", {&setting::BackgroundBlurRadius, *CommitTypedBlurRadius(L"30")}, none},
      {"drag box checked: dragging allowed", CheckBoxWrite(*FindCheckBox(L"HudCheckBox5"), true), L"0"},
      {"drag box unchecked", CheckBoxWrite(*FindCheckBox(L"HudCheckBox5"), false), L"1"},
      {"a boolean at its default is stored", CheckBoxWrite(*FindCheckBox(L"HudCheckBox8"), true), L"1"},
      {"tray icon hidden", CheckBoxWrite(*FindCheckBox(L"HudCheckBox19"), true), L"1"},
      {"fade None", {&setting::FadeInAnimationStyle, FadeInStyleOf(true, false)}, L"0"},
      {"fade Quick, the default", {&setting::FadeInAnimationStyle, FadeInStyleOf(false, false)}, none},
      {"fade Smooth wins", {&setting::FadeInAnimationStyle, FadeInStyleOf(true, true)}, L"2"},
      {"mouse entry 1: middle", HotMouseButtonWrites(1)[0], L"1"},
      {"mouse entry 1: no double", HotMouseButtonWrites(1)[1], L"0"},
      {"mouse entry 2: no middle", HotMouseButtonWrites(2)[0], L"0"},
      {"mouse entry 2: double", HotMouseButtonWrites(2)[1], L"1"},
      {"mouse entry 0: double off", HotMouseButtonWrites(0)[1], L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StoredText(c.write), c.stored);
  }
}

TEST(OptionsRules, TextThatIsNoNumberCommitsNothing) {
  // The text must parse as a whole: trailing letters, a second point or a lone sign refuse all of
  // it. The fourteen-digit number is refused too, instead of being limited to 300 as 999 would be.
  for (const wchar_t* typed : {L"", L"   ", L"-", L"+", L"abc", L"12abc", L"1.2.3", L".", L"99999999999999"}) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(typed)));
    EXPECT_FALSE(CommitTypedNumber(typed, -100, 300));
    EXPECT_FALSE(CommitTypedBlurRadius(typed));
  }
  EXPECT_EQ(CommitTypedNumber(L" 120 ", 1, 300), 120);
  EXPECT_EQ(CommitTypedNumber(L"-7", -100, 300), -7);
}

TEST(OptionsRules, OutOfRangeChoicesWriteNothing) {
  EXPECT_FALSE(HotCornerWrite(5));
  EXPECT_FALSE(HotCornerWrite(-1));
  // An unknown entry gives an empty list, so a caller has to check the size before reading the two
  // writes.
  EXPECT_TRUE(HotMouseButtonWrites(3).empty());
  SettingsStore store;
  // Key and value must be of the same kind. Text for this key makes WriteOption return false, and
  // the next check shows that nothing reached the store.
  EXPECT_FALSE(WriteOption(store, {&setting::HotScreenCorner, std::wstring(L"1")})) << "a value of another kind";
  EXPECT_FALSE(store.document().Get(kSettingsSection, L"HotScreenCorner"));
}

TEST(OptionsRules, ControlsShowTheCurrentValues) {
  LauncherSettings settings;
  settings.DisableIconDragMove = true;
  // The same inversion as when writing: dragging disabled shows as an unchecked box.
  EXPECT_FALSE(CheckBoxState(*FindCheckBox(L"HudCheckBox5"), settings));
  EXPECT_TRUE(CheckBoxState(*FindCheckBox(L"HudCheckBox8"), settings));
  EXPECT_EQ(HotMouseButtonIndex(settings), 0);
  settings.EnableHotkey_MouseMiddleButton = true;
  EXPECT_EQ(HotMouseButtonIndex(settings), 1);
  // The middle button flag is still on here, so index 2 shows that the double click wins when both
  // are set. Choosing entry 2 in the dialog stores the middle flag as 0.
  settings.EnableHotkey_DoubleMouseMidBtn = true;
  EXPECT_EQ(HotMouseButtonIndex(settings), 2);
  EXPECT_EQ(BlurRadiusText(30.0f), L"30");
  EXPECT_EQ(BlurRadiusText(25.5f), L"25.5");
  for (const CheckBoxBinding& box : CheckBoxBindings()) EXPECT_NE(box.key, nullptr) << box.control.size();
}

TEST(OptionsRules, IconSizeButtonsFollowTheSize) {
  EXPECT_EQ(IconSizeRadioIndex(100), 0);
  EXPECT_EQ(IconSizeRadioIndex(72), 1);
  EXPECT_EQ(IconSizeRadioIndex(60), 2);
  // 64 is none of the three fixed sizes, so it falls to the custom button. On the way back, button
  // 3 returns the custom size passed in, which the other three ignore.
  EXPECT_EQ(IconSizeRadioIndex(64), 3);
  const int custom = 88;
  EXPECT_EQ(IconSizeOfRadio(0, custom), 100);
  EXPECT_EQ(IconSizeOfRadio(1, custom), 72);
  EXPECT_EQ(IconSizeOfRadio(2, custom), 60);
  EXPECT_EQ(IconSizeOfRadio(3, custom), custom);
}

TEST(OptionsRules, TypedHotkeysAreJudgedBeforeAnythingIsStored) {
  struct Case {
    const char* what;
    // Ctrl, Shift and Alt in that order, then the virtual key code, which is 0 while nothing but
    // modifiers is held.
    Shortcut typed;
    const wchar_t* current;
    HotkeyCaptureKind kind;
    const wchar_t* text;
  };
  // Without a key, held modifiers are Partial, and nothing held means Clear, or Unchanged if there
  // was no hotkey to clear. A letter or Space needs Ctrl or Alt, as Shift alone is not enough; F7
  // passes by itself, F12 does not. The current hotkey is compared by meaning, so "alt+ctrl+l"
  // equals Ctrl+Alt+L. The text is filled for Take and empty otherwise.
  const Case cases[] = {
      {"Ctrl held so far", {true, false, false, 0}, L"", HotkeyCaptureKind::Partial, L""},
      {"cleared", {}, L"Ctrl+Alt+L", HotkeyCaptureKind::Clear, L""},
      {"cleared, none before", {}, L"", HotkeyCaptureKind::Unchanged, L""},
      {"a plain letter", {false, false, false, 'L'}, L"", HotkeyCaptureKind::Refuse, L""},
      {"Space alone", {false, false, false, 0x20}, L"", HotkeyCaptureKind::Refuse, L""},
      {"Shift and a letter", {false, true, false, 'L'}, L"", HotkeyCaptureKind::Refuse, L""},
      {"F12 alone", {false, false, false, 0x7B}, L"", HotkeyCaptureKind::Refuse, L""},
      {"F7 alone", {false, false, false, 0x76}, L"", HotkeyCaptureKind::Take, L"F7"},
      {"Shift+Ctrl+K", {true, true, false, 'K'}, L"Ctrl+Alt+L", HotkeyCaptureKind::Take, L"Shift+Ctrl+K"},
      {"Alt+Space", {false, false, true, 0x20}, L"", HotkeyCaptureKind::Take, L"Alt+Space"},
      {"the one in use, written otherwise", {true, false, true, 'L'}, L"alt+ctrl+l", HotkeyCaptureKind::Unchanged,
       L""},
      {"a key without a name", {true, false, false, 0xBA}, L"", HotkeyCaptureKind::Unnamed, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HotkeyCapture capture = JudgeHotkeyCapture(c.typed, c.current);
    EXPECT_EQ(capture.kind, c.kind);
    EXPECT_EQ(capture.text, c.text);
  }
}

TEST(OptionsRules, AboutLabelNamesVersionSiteAndMail) {
  EXPECT_EQ(AboutLabelText(L"1.2.3.4", L"https://a.example/", L"m@a.example", false),
            L"ver 1.2.3.4\r\n\r\nWebsite: https://a.example/\r\n\r\nEmail: m@a.example");
  // The last argument switches both labels to Chinese, with a full-width colon and no space after
  // it; the version line stays as it is.
  EXPECT_EQ(AboutLabelText(L"1.0.0.0", L"w", L"m", true),
            L"ver 1.0.0.0\r\n\r\n\u4E3B\u9875\uFF1Aw\r\n\r\n\u90AE\u7BB1\uFF1Am");
}

TEST(OptionsRules, ApplyUsesTheSnapshotOnlyForTheSameItems) {
  const std::string snapshot =
      R"(<shortcuts><item text="A" path="a.exe" page="0" index="0"/><item text="B" path="b.exe" index="1"/></shortcuts>)";
  struct Case {
    const char* what;
    std::string current;
    ApplyItemsSource source;
  };
  // Items count as the same when text, path and nesting agree. Page, index and the order of
  // attributes or siblings may differ, so moving A from page 0 to page 1 still allows the
  // snapshot, whereas a rename or an added child does not.
  const Case cases[] = {
      {"moved only", R"(<shortcuts><item text="A" path="a.exe" page="1" index="3"/>
          <item index="0" path="b.exe" text="B"/></shortcuts>)",
       ApplyItemsSource::Snapshot},
      {"an item added", R"(<shortcuts><item text="A" path="a.exe"/><item text="B" path="b.exe" index="1"/>
          <item text="C" path="c.exe" index="2"/></shortcuts>)",
       ApplyItemsSource::Current},
      {"an item deleted", R"(<shortcuts><item text="A" path="a.exe"/></shortcuts>)", ApplyItemsSource::Current},
      {"an item renamed", R"(<shortcuts><item text="A2" path="a.exe"/><item text="B" path="b.exe" index="1"/></shortcuts>)",
       ApplyItemsSource::Current},
      {"a folder's child added",
       R"(<shortcuts><item text="A" path="a.exe"><item text="X"/></item><item text="B" path="b.exe"/></shortcuts>)",
       ApplyItemsSource::Current},
      {"current not readable", "<shortcuts><item", ApplyItemsSource::Current},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseApplyItemsSource(snapshot, c.current), c.source);
  }
  EXPECT_EQ(ChooseApplyItemsSource("", snapshot), ApplyItemsSource::Current) << "no snapshot";
  EXPECT_EQ(ChooseApplyItemsSource("<other/>", "<other/>"), ApplyItemsSource::Current) << "not an items document";
}

}  // namespace
}  // namespace nimbril::dialogs

namespace nimbril::dialogs {
namespace {

TEST(OptionsRules, SnapshotPathReplacesTheExtension) {
  EXPECT_EQ(ItemsSnapshotPath(L"C:\\Data\\Shortcuts\\items.xml"), L"C:\\Data\\Shortcuts\\items.~");
  // The dot in the folder name does not start an extension, so the suffix is appended to "items"
  // and the folder part stays whole.
  EXPECT_EQ(ItemsSnapshotPath(L"C:\\Data.v2\\items"), L"C:\\Data.v2\\items.~");
}

}  // namespace
}  // namespace nimbril::dialogs
