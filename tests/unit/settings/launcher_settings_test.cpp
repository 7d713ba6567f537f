/*
 * Drives ReadLauncherSettings over settings text built in memory, then checks two results of the
 * one call: the returned LauncherSettings and what is left in the store. A read has a side effect:
 * a key whose value equals its default, or can't be parsed, is removed from the document. The
 * store must therefore be serialized after the read for the removal to show. Writes go the other
 * way, through the store to bytes and back through a second store. The last tests cover
 * conversions that need no store: font style words, opacity to alpha, and colour values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/launcher_settings.h"
#include "base/text.h"

namespace nimbril {
namespace {

// Prepends the UTF-16 little-endian byte order mark, so the result can be compared byte for byte
// with Serialize and also be fed to IniDocument::Parse.
std::string Utf16Le(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

// The caller passes only the key lines, each with its own CR LF, because the section header is
// added here. A text without the last line break would differ from what Serialize writes.
SettingsStore StoreOf(std::wstring_view root_lines) {
  return SettingsStore(IniDocument::Parse(Utf16Le(L"[Root]\r\n" + std::wstring(root_lines))));
}

// Every key at its documented default, spelled as a user might have it in the file.
constexpr const wchar_t* kEveryKeyAtItsDefault =
    L"EnabledAutoBackupWhenExists=1\r\nAutoBackupThemeCount=20\r\nDefPageIndex=0\r\n"
    L"BackgroundBlurRadius=30\r\nHideTrayIcon=0\r\nEnabledShortcutCaptionTwoLines=0\r\n"
    L"OrbitelFadInDur=0.2\r\nOrbitelFadOutDur=0.16\r\nFullScreenMode=1\r\nDisableIconDragMove=0\r\n"
    L"BackgroundBlur=1\r\nFadeInAnimationStyle=1\r\nMaxMemoryMode=0\r\nFullAppSilenceMode=1\r\n"
    L"AutoCheckNewVersion=1\r\nIconCursorHandPoint=1\r\nDblClickShowHideVTN=1\r\n"
    L"ShowConfirmWhenDeleteShortcut=1\r\nInScreenIndex=0\r\nHotScreenCorner=3\r\nEnableHotkey_F12=1\r\n"
    L"EnableHotkey_DoubleClickCtrl=0\r\nEnableHotkey_DoubleClickAlt=0\r\n"
    L"EnableHotkey_MouseMiddleButton=0\r\nEnableHotkey_DoubleMouseMidBtn=0\r\nEnabledClickScaleAni=1\r\n"
    L"AutoArrangeIconsByUsage=1\r\nEnableCustomHotkey=0\r\nCustomHotkey=\r\nShowShortcutCaption=1\r\n"
    L"ShowShortcutCaptionWhenMouseEnter=0\r\nShortcutCaptionFontName=Microsoft YaHei\r\n"
    L"ShortcutCaptionFontSize=12\r\nShortcutCaptionFontColor=$FFFFFF\r\nShortcutCaptionFontBorder=1\r\n"
    L"ShortcutCaptionFontBorderColor=0\r\nShortcutCaptionFontBorderOpacity=0.2\r\n"
    L"ShortcutCaptionFontShadow=0\r\nShortcutCaptionFontShadowColor=0\r\n"
    L"ShortcutCaptionFontShadowOpacity=0.8\r\nClickScaleAniDur=0.2\r\nShortcutCaptionFontStyle=Bold\r\n"
    L"CustomBackgroundPicture=0\r\nBackgroundPicture=\r\nHotScreenCornerDelay=150\r\nIsDeskMode=0\r\n"
    L"AutoStart=1\r\nAutoCloseUpFolderAfterClick=0\r\nIconSize=60\r\nCustomIconSize=60\r\n"
    L"IconVertSpace=35\r\nitemCountEveryRow=7\r\nrowCountEveryPage=5\r\npageMargins.Left=100\r\n"
    L"pageMargins.Top=110\r\nsearchBoxOffsetY=20\r\nAutoArrangeIcons=1\r\nPageIndicatorBottomOffset=30\r\n"
    L"LangName=Default\r\nEnabledTolerantSearch=1\r\nUpdateServer=https://update.nimbril.invalid\r\n";

// Removal compares values, not spellings: $FFFFFF is dropped because it parses to the default
// number 0xFFFFFF. A key whose default here and in the reader drift apart stays in the document
// and fails the test.
TEST(LauncherSettings, EveryKeyAtItsDefaultLeavesTheFile) {
  SettingsStore store = StoreOf(kEveryKeyAtItsDefault);
  // This call does the removing, so the checks on the store below depend on it having run first.
  const LauncherSettings read = ReadLauncherSettings(store);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(store.document().KeyNames(L"Root").empty())
      << "left: " << store.document().KeyNames(L"Root").front();
  // The section header outlives its last key. The second line break is the blank line that closes
  // a section in the written form.
  EXPECT_EQ(store.Serialize(), Utf16Le(L"[Root]\r\n\r\n"));
  // The values are still handed out although their keys have just left the store.
  EXPECT_EQ(read.ShortcutCaptionFontName, L"Microsoft YaHei");
  EXPECT_EQ(read.ShortcutCaptionFontColor, 0xFFFFFF);
  // The text 0.16 has to become exactly the float 0.16f. Compared as a double it would not equal
  // the default and the key would stay.
  EXPECT_EQ(read.OrbitelFadOutDur, 0.16f);
}

// Gives the keys values that differ from their defaults, so a key that is read under a wrong name,
// or not read at all, shows up as a field still at its default. It also mixes letter cases
// (iconsize, pageMargins.left, PAGEMARGINS.TOP) to show that key lookup ignores case.
TEST(LauncherSettings, EveryKeyIsReadUnderItsName) {
  SettingsStore store = StoreOf(
      L"EnabledAutoBackupWhenExists=0\r\nAutoBackupThemeCount=5\r\nDefPageIndex=2\r\n"
      L"BackgroundBlurRadius=25.5\r\nHideTrayIcon=1\r\nEnabledShortcutCaptionTwoLines=1\r\n"
      L"OrbitelFadInDur=0.5\r\nOrbitelFadOutDur=0.3\r\nFullScreenMode=0\r\nDisableIconDragMove=1\r\n"
      L"BackgroundBlur=0\r\nFadeInAnimationStyle=2\r\nMaxMemoryMode=1\r\nFullAppSilenceMode=0\r\n"
      L"AutoCheckNewVersion=0\r\nIconCursorHandPoint=0\r\nDblClickShowHideVTN=0\r\n"
      L"ShowConfirmWhenDeleteShortcut=0\r\nInScreenIndex=1\r\nHotScreenCorner=0\r\nEnableHotkey_F12=0\r\n"
      L"EnableHotkey_DoubleClickCtrl=1\r\nEnableHotkey_DoubleClickAlt=1\r\n"
      L"EnableHotkey_MouseMiddleButton=1\r\nEnableHotkey_DoubleMouseMidBtn=1\r\nEnabledClickScaleAni=0\r\n"
      L"AutoArrangeIconsByUsage=0\r\nEnableCustomHotkey=1\r\nCustomHotkey=Ctrl+Alt+L\r\n"
      L"ShowShortcutCaption=0\r\nShowShortcutCaptionWhenMouseEnter=1\r\nShortcutCaptionFontName=Arial\r\n"
      L"ShortcutCaptionFontSize=14\r\nShortcutCaptionFontColor=255\r\nShortcutCaptionFontBorder=0\r\n"
      L"ShortcutCaptionFontBorderColor=0x00FF00\r\nShortcutCaptionFontBorderOpacity=0.5\r\n"
      L"ShortcutCaptionFontShadow=1\r\nShortcutCaptionFontShadowColor=$FF0000\r\n"
      L"ShortcutCaptionFontShadowOpacity=1\r\nClickScaleAniDur=0.4\r\n"
      L"ShortcutCaptionFontStyle=Bold|Italic\r\nCustomBackgroundPicture=1\r\n"
      L"BackgroundPicture=C:\\Pictures\\sky.jpg\r\nHotScreenCornerDelay=300\r\nIsDeskMode=1\r\n"
      L"AutoStart=0\r\nAutoCloseUpFolderAfterClick=1\r\niconsize=48\r\nCustomIconSize=52\r\n"
      L"IconVertSpace=40\r\nitemCountEveryRow=8\r\nrowCountEveryPage=4\r\npageMargins.left=80\r\n"
      L"PAGEMARGINS.TOP=90\r\nsearchBoxOffsetY=10\r\nAutoArrangeIcons=0\r\nPageIndicatorBottomOffset=40\r\n"
      L"LangName=Deutsch\r\nEnabledTolerantSearch=0\r\nUpdateServer=https://localhost:8443\r\n");
  const LauncherSettings s = ReadLauncherSettings(store);
  // Starts at the defaults and is then overwritten field by field. A new setting needs a line in
  // the text above, an assignment here and an EXPECT_FIELD below, and the key count at the end has
  // to grow with it.
  LauncherSettings e;
  e.EnabledAutoBackupWhenExists = false;
  e.AutoBackupThemeCount = 5;
  e.DefPageIndex = 2;
  e.BackgroundBlurRadius = 25.5f;
  e.HideTrayIcon = true;
  e.EnabledShortcutCaptionTwoLines = true;
  e.OrbitelFadInDur = 0.5f;
  e.OrbitelFadOutDur = 0.3f;
  e.FullScreenMode = false;
  e.DisableIconDragMove = true;
  e.BackgroundBlur = false;
  e.FadeInAnimationStyle = 2;
  e.MaxMemoryMode = true;
  e.FullAppSilenceMode = false;
  e.AutoCheckNewVersion = false;
  e.IconCursorHandPoint = false;
  e.DblClickShowHideVTN = false;
  e.ShowConfirmWhenDeleteShortcut = false;
  e.InScreenIndex = 1;
  e.HotScreenCorner = 0;
  e.EnableHotkey_F12 = false;
  e.EnableHotkey_DoubleClickCtrl = true;
  e.EnableHotkey_DoubleClickAlt = true;
  e.EnableHotkey_MouseMiddleButton = true;
  e.EnableHotkey_DoubleMouseMidBtn = true;
  e.EnabledClickScaleAni = false;
  e.AutoArrangeIconsByUsage = false;
  e.EnableCustomHotkey = true;
  e.CustomHotkey = L"Ctrl+Alt+L";
  e.ShowShortcutCaption = false;
  e.ShowShortcutCaptionWhenMouseEnter = true;
  e.ShortcutCaptionFontName = L"Arial";
  e.ShortcutCaptionFontSize = 14;
  // The three colours use the three number notations: plain decimal here, 0x for the border and $
  // for the shadow.
  e.ShortcutCaptionFontColor = 255;
  e.ShortcutCaptionFontBorder = false;
  e.ShortcutCaptionFontBorderColor = 0x00FF00;
  e.ShortcutCaptionFontBorderOpacity = 0.5f;
  e.ShortcutCaptionFontShadow = true;
  e.ShortcutCaptionFontShadowColor = 0xFF0000;
  e.ShortcutCaptionFontShadowOpacity = 1.0f;
  e.ClickScaleAniDur = 0.4f;
  e.ShortcutCaptionFontStyle = L"Bold|Italic";
  e.CustomBackgroundPicture = true;
  e.BackgroundPicture = L"C:\\Pictures\\sky.jpg";
  e.HotScreenCornerDelay = 300;
  e.IsDeskMode = true;
  e.AutoStart = false;
  e.AutoCloseUpFolderAfterClick = true;
  // Stored as iconsize in the text, yet it must arrive in this field.
  e.IconSize = 48;
  e.CustomIconSize = 52;
  e.IconVertSpace = 40;
  e.itemCountEveryRow = 8;
  e.rowCountEveryPage = 4;
  // The key has a dot in its name, pageMargins.left, which a C++ field name can't have, so here
  // the two names differ.
  e.pageMarginsLeft = 80;
  e.pageMarginsTop = 90;
  e.searchBoxOffsetY = 10;
  e.AutoArrangeIcons = false;
  e.PageIndicatorBottomOffset = 40;
  e.LangName = L"Deutsch";
  e.EnabledTolerantSearch = false;
  e.UpdateServer = L"https://localhost:8443";

// Comparing field by field, with the name in the message, tells which key was misread. A single
// comparison of the two structs would only say that they differ.
#define EXPECT_FIELD(f) EXPECT_EQ(s.f, e.f) << #f
  EXPECT_FIELD(EnabledAutoBackupWhenExists);
  EXPECT_FIELD(AutoBackupThemeCount);
  EXPECT_FIELD(DefPageIndex);
  EXPECT_FIELD(BackgroundBlurRadius);
  EXPECT_FIELD(HideTrayIcon);
  EXPECT_FIELD(EnabledShortcutCaptionTwoLines);
  EXPECT_FIELD(OrbitelFadInDur);
  EXPECT_FIELD(OrbitelFadOutDur);
  EXPECT_FIELD(FullScreenMode);
  EXPECT_FIELD(DisableIconDragMove);
  EXPECT_FIELD(BackgroundBlur);
  EXPECT_FIELD(FadeInAnimationStyle);
  EXPECT_FIELD(MaxMemoryMode);
  EXPECT_FIELD(FullAppSilenceMode);
  EXPECT_FIELD(AutoCheckNewVersion);
  EXPECT_FIELD(IconCursorHandPoint);
  EXPECT_FIELD(DblClickShowHideVTN);
  EXPECT_FIELD(ShowConfirmWhenDeleteShortcut);
  EXPECT_FIELD(InScreenIndex);
  EXPECT_FIELD(HotScreenCorner);
  EXPECT_FIELD(EnableHotkey_F12);
  EXPECT_FIELD(EnableHotkey_DoubleClickCtrl);
  EXPECT_FIELD(EnableHotkey_DoubleClickAlt);
  EXPECT_FIELD(EnableHotkey_MouseMiddleButton);
  EXPECT_FIELD(EnableHotkey_DoubleMouseMidBtn);
  EXPECT_FIELD(EnabledClickScaleAni);
  EXPECT_FIELD(AutoArrangeIconsByUsage);
  EXPECT_FIELD(EnableCustomHotkey);
  EXPECT_FIELD(CustomHotkey);
  EXPECT_FIELD(ShowShortcutCaption);
  EXPECT_FIELD(ShowShortcutCaptionWhenMouseEnter);
  EXPECT_FIELD(ShortcutCaptionFontName);
  EXPECT_FIELD(ShortcutCaptionFontSize);
  EXPECT_FIELD(ShortcutCaptionFontColor);
  EXPECT_FIELD(ShortcutCaptionFontBorder);
  EXPECT_FIELD(ShortcutCaptionFontBorderColor);
  EXPECT_FIELD(ShortcutCaptionFontBorderOpacity);
  EXPECT_FIELD(ShortcutCaptionFontShadow);
  EXPECT_FIELD(ShortcutCaptionFontShadowColor);
  EXPECT_FIELD(ShortcutCaptionFontShadowOpacity);
  EXPECT_FIELD(ClickScaleAniDur);
  EXPECT_FIELD(ShortcutCaptionFontStyle);
  EXPECT_FIELD(CustomBackgroundPicture);
  EXPECT_FIELD(BackgroundPicture);
  EXPECT_FIELD(HotScreenCornerDelay);
  EXPECT_FIELD(IsDeskMode);
  EXPECT_FIELD(AutoStart);
  EXPECT_FIELD(AutoCloseUpFolderAfterClick);
  EXPECT_FIELD(IconSize);
  EXPECT_FIELD(CustomIconSize);
  EXPECT_FIELD(IconVertSpace);
  EXPECT_FIELD(itemCountEveryRow);
  EXPECT_FIELD(rowCountEveryPage);
  EXPECT_FIELD(pageMarginsLeft);
  EXPECT_FIELD(pageMarginsTop);
  EXPECT_FIELD(searchBoxOffsetY);
  EXPECT_FIELD(AutoArrangeIcons);
  EXPECT_FIELD(PageIndicatorBottomOffset);
  EXPECT_FIELD(LangName);
  EXPECT_FIELD(EnabledTolerantSearch);
  EXPECT_FIELD(UpdateServer);
#undef EXPECT_FIELD
  // Nothing at its default, so nothing was removed.
  EXPECT_EQ(store.document().KeyNames(L"Root").size(), 61u);
}

// Follows one value set through two program starts. Numbers are compared with their default when
// they are written, booleans only when they are next read, so a boolean at its default lives in
// the file for one round.
TEST(LauncherSettings, AFreshStartWritesOnlyWhatChanged) {
  // An empty store stands for a missing file. Reading it must not add keys, or they would turn up
  // in the serialized text below.
  SettingsStore store;
  (void)ReadLauncherSettings(store);
  // The options dialog stores its booleans and the values the user changed.
  store.WriteSettingBool(kSettingsSection, L"FullScreenMode", true);
  // The last argument is the default. 8 differs from 7, so the key is stored.
  store.WriteSettingInt(kSettingsSection, L"itemCountEveryRow", 8, 7);
  // Value and default are both 5, so this write leaves no line in the expected text.
  store.WriteSettingInt(kSettingsSection, L"rowCountEveryPage", 5, 5);
  store.WriteSettingFloat(kSettingsSection, L"BackgroundBlurRadius", 25.5f, 30.0f);
  // Zero is a real value here: it differs from the default 3 and must not be taken for unset.
  store.WriteSettingInt(kSettingsSection, L"HotScreenCorner", 0, 3);
  // Keys come out in the order they were first written. FullScreenMode=1 is present although true
  // is its default.
  EXPECT_EQ(store.Serialize(), Utf16Le(L"[Root]\r\nFullScreenMode=1\r\nitemCountEveryRow=8\r\n"
                                       L"BackgroundBlurRadius=25.5\r\nHotScreenCorner=0\r\n\r\n"));
  // The next start drops the boolean that equals its default and keeps the rest.
  SettingsStore next(IniDocument::Parse(store.Serialize()));
  const LauncherSettings s = ReadLauncherSettings(next);
  EXPECT_EQ(s.itemCountEveryRow, 8);
  EXPECT_EQ(s.BackgroundBlurRadius, 25.5f);
  EXPECT_EQ(s.HotScreenCorner, 0);
  // Only FullScreenMode has gone. The other three lines keep their order and text, as reading does
  // not reformat what it keeps.
  EXPECT_EQ(next.Serialize(), Utf16Le(L"[Root]\r\nitemCountEveryRow=8\r\n"
                                      L"BackgroundBlurRadius=25.5\r\nHotScreenCorner=0\r\n\r\n"));
}

// The value decides whether a line goes, and the letter case of the key plays no part. A line that
// stays also keeps the spelling it had: iconsize is not rewritten as IconSize.
TEST(LauncherSettings, IconSizeAtItsDefaultIsDroppedWhateverItsSpelling) {
  SettingsStore a = StoreOf(L"IconSize=60\r\n");
  EXPECT_EQ(ReadLauncherSettings(a).IconSize, 60);
  EXPECT_EQ(a.Serialize(), Utf16Le(L"[Root]\r\n\r\n"));
  SettingsStore b = StoreOf(L"iconsize=48\r\n");
  EXPECT_EQ(ReadLauncherSettings(b).IconSize, 48);
  EXPECT_EQ(b.Serialize(), Utf16Le(L"[Root]\r\niconsize=48\r\n\r\n"));
}

// Text that can't be parsed acts like a missing key: the field gets its default and the line is
// removed, so the bad text is gone after the next save.
TEST(LauncherSettings, UnreadableValuesFallBackAndLeave) {
  // Three ways to fail: a word for an integer, a decimal comma for a float, and yes for a boolean,
  // which is read as a number.
  SettingsStore store = StoreOf(L"IconSize=big\r\nBackgroundBlurRadius=25,5\r\nHideTrayIcon=yes\r\n");
  const LauncherSettings s = ReadLauncherSettings(store);
  EXPECT_EQ(s.IconSize, 60);
  EXPECT_EQ(s.BackgroundBlurRadius, 30.0f);
  EXPECT_FALSE(s.HideTrayIcon);
  EXPECT_TRUE(store.document().KeyNames(L"Root").empty());
}

// A style word counts only at the start of the text or right after a bar. Unknown words are
// skipped without spoiling the ones that follow, as x|Strikeout shows.
TEST(FontStyleText, ReadsWordsAfterABar) {
  struct Case {
    const wchar_t* text;
    FontStyle style;
  };
  // The four flags stand in the order bold, italic, underline, strikeout.
  const Case cases[] = {
      {L"Bold", {true, false, false, false}},
      {L"Bold|Italic|Underline|Strikeout", {true, true, true, true}},
      {L"Italic|Bold", {true, true, false, false}},
      {L"Underline", {false, false, true, false}},
      {L"", {}},
      {L"bold", {}},          // case-sensitive
      {L"xBold", {}},         // not after a bar
      {L"x|Strikeout", {false, false, false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(FontStyleFromText(c.text), c.style) << c.text;
}

// Writing uses a fixed word order, while reading accepts the words in another order too, so text
// to style to text may reorder but style to text to style must not lose a flag.
TEST(FontStyleText, WritesWordsInTheirOrderAndReadsThemBack) {
  EXPECT_EQ(FontStyleToText({true, true, true, true}), L"Bold|Italic|Underline|Strikeout");
  EXPECT_EQ(FontStyleToText({false, true, false, true}), L"Italic|Strikeout");
  EXPECT_EQ(FontStyleToText({}), L"");
  // Runs through all 16 combinations of four flags. For example, bits 10 sets italic and strikeout
  // and gives Italic|Strikeout.
  for (int bits = 0; bits < 16; ++bits) {
    const FontStyle style{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    EXPECT_EQ(FontStyleFromText(FontStyleToText(style)), style) << bits;
  }
}

// The opacity is multiplied by 255 and cut down, not rounded: 0.5 gives 127.5 and so 127, and
// 0.999 gives 254.7 and so 254. Values outside 0 to 1 end at 0 or 255.
TEST(CaptionColors, OpacityBecomesAnAlphaByte) {
  struct Case {
    float opacity;
    int alpha;
  };
  // NaN must give 0. Converting it straight to an integer is undefined in C++, so it has to be
  // caught before the cast.
  const Case cases[] = {
      {0.2f, 51}, {0.8f, 204}, {0.5f, 127}, {0.999f, 254}, {1.0f, 255},
      {1.5f, 255}, {0.0f, 0}, {-0.5f, 0}, {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OpacityToAlpha(c.opacity), c.alpha) << c.opacity;
}

// Windows colour values hold blue, green, red from the high to the low byte, while ARGB holds red,
// green, blue, so the conversion swaps the outer two and puts the alpha on top.
TEST(CaptionColors, PlatformColourValuesBecomeArgb) {
  EXPECT_EQ(ColorToArgb(0x0000FF, 255), 0xFFFF0000u);  // red is the low byte
  // Blue is the high byte of the input and becomes the low byte of the result, under alpha 0x33.
  EXPECT_EQ(ColorToArgb(0xFF0000, 0x33), 0x330000FFu);
  EXPECT_EQ(ColorToArgb(16777215, 255), 0xFFFFFFFFu);
  // A top byte of 0x80 or 0xFF marks a system colour, whose index is in the low bits. The cast is
  // needed because these constants don't fit a signed int.
  EXPECT_EQ(SystemColorIndex(static_cast<int>(0x8000000Fu)), 15);
  EXPECT_EQ(SystemColorIndex(static_cast<int>(0xFF000005u)), 5);
  // A plain colour has a zero top byte and therefore no index, which the caller can tell apart
  // from index 0.
  EXPECT_EQ(SystemColorIndex(0xFFFFFF), std::nullopt);
}

}  // namespace
}  // namespace nimbril
