#pragma once
// Every key of the settings file, spelled once, with its type, its default, its
// storage rule and the range its value is used in. The launcher form's read at
// creation and every write in the program go through these entries, so a write can
// never use another spelling or another default than the read.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/launcher_settings.h"
#include "app/settings_store.h"

namespace nimbril {

// Integers equal to their default leave the file, unless the key is always stored.
enum class IntStorage { kDropDefault, kAlwaysWrite };

template <typename T>
struct UsableRange {
  T min;
  T max;
};

// Booleans are always stored when written; a read at the default removes them.
struct BoolSetting {
  using Value = bool;
  std::wstring_view name;
  bool LauncherSettings::*field;
  bool def;
};

struct IntSetting {
  using Value = int;
  std::wstring_view name;
  int LauncherSettings::*field;
  int def;
  IntStorage storage = IntStorage::kDropDefault;
  // A value read from the file is brought into this range before use; the file keeps
  // what the user wrote.
  std::optional<UsableRange<int>> usable = std::nullopt;
};

struct FloatSetting {
  using Value = float;
  std::wstring_view name;
  float LauncherSettings::*field;
  float def;
  std::optional<UsableRange<float>> usable = std::nullopt;
};

struct TextSetting {
  using Value = std::wstring;
  std::wstring_view name;
  std::wstring LauncherSettings::*field;
  std::wstring_view def;
};

namespace setting {

// The fade and click effects block every show and hide while they run, so a long
// one reads as a hung launcher; two seconds is ten times the default.
inline constexpr UsableRange<float> kEffectSeconds{0.0f, 2.0f};
// The stack blur takes radii up to 254; more would not change the 200-pixel
// thumbnail it blurs, and a huge value would overflow when rounded.
inline constexpr UsableRange<float> kBlurRadius{0.0f, 254.0f};
// A timer interval: a negative one would wrap to weeks as an unsigned count, and a
// pointer rests in a corner for well under a minute.
inline constexpr UsableRange<int> kCornerDelayMs{0, 60000};
// The font dialog offers 1 to 100; twice that still fits a caption on a screen,
// while a mistyped huge size would ask for glyph bitmaps larger than memory.
inline constexpr UsableRange<int> kCaptionFontSize{1, 200};
// The strip is taken off the window's height; a negative one would make the page
// taller than the window (and overflow at the extreme).
inline constexpr UsableRange<int> kIndicatorStrip{0, 100000};

using LS = LauncherSettings;

inline constexpr BoolSetting EnabledAutoBackupWhenExists{L"EnabledAutoBackupWhenExists", &LS::EnabledAutoBackupWhenExists, true};
inline constexpr IntSetting AutoBackupThemeCount{L"AutoBackupThemeCount", &LS::AutoBackupThemeCount, 20};
inline constexpr IntSetting DefPageIndex{L"DefPageIndex", &LS::DefPageIndex, 0};
inline constexpr FloatSetting BackgroundBlurRadius{L"BackgroundBlurRadius", &LS::BackgroundBlurRadius, 30.0f, kBlurRadius};
inline constexpr BoolSetting HideTrayIcon{L"HideTrayIcon", &LS::HideTrayIcon, false};
inline constexpr BoolSetting EnabledShortcutCaptionTwoLines{L"EnabledShortcutCaptionTwoLines", &LS::EnabledShortcutCaptionTwoLines, false};
inline constexpr FloatSetting OrbitelFadInDur{L"OrbitelFadInDur", &LS::OrbitelFadInDur, 0.2f, kEffectSeconds};
inline constexpr FloatSetting OrbitelFadOutDur{L"OrbitelFadOutDur", &LS::OrbitelFadOutDur, 0.16f, kEffectSeconds};
inline constexpr BoolSetting FullScreenMode{L"FullScreenMode", &LS::FullScreenMode, true};
inline constexpr BoolSetting DisableIconDragMove{L"DisableIconDragMove", &LS::DisableIconDragMove, false};
inline constexpr BoolSetting BackgroundBlur{L"BackgroundBlur", &LS::BackgroundBlur, true};
inline constexpr IntSetting FadeInAnimationStyle{L"FadeInAnimationStyle", &LS::FadeInAnimationStyle, 1};
inline constexpr BoolSetting MaxMemoryMode{L"MaxMemoryMode", &LS::MaxMemoryMode, false};
inline constexpr BoolSetting FullAppSilenceMode{L"FullAppSilenceMode", &LS::FullAppSilenceMode, true};
inline constexpr BoolSetting AutoCheckNewVersion{L"AutoCheckNewVersion", &LS::AutoCheckNewVersion, true};
inline constexpr BoolSetting IconCursorHandPoint{L"IconCursorHandPoint", &LS::IconCursorHandPoint, true};
inline constexpr BoolSetting DblClickShowHideVTN{L"DblClickShowHideVTN", &LS::DblClickShowHideVTN, true};
inline constexpr BoolSetting ShowConfirmWhenDeleteShortcut{L"ShowConfirmWhenDeleteShortcut", &LS::ShowConfirmWhenDeleteShortcut, true};
inline constexpr IntSetting InScreenIndex{L"InScreenIndex", &LS::InScreenIndex, 0};
inline constexpr IntSetting HotScreenCorner{L"HotScreenCorner", &LS::HotScreenCorner, 3};
inline constexpr BoolSetting EnableHotkey_F12{L"EnableHotkey_F12", &LS::EnableHotkey_F12, true};
inline constexpr BoolSetting EnableHotkey_DoubleClickCtrl{L"EnableHotkey_DoubleClickCtrl", &LS::EnableHotkey_DoubleClickCtrl, false};
inline constexpr BoolSetting EnableHotkey_DoubleClickAlt{L"EnableHotkey_DoubleClickAlt", &LS::EnableHotkey_DoubleClickAlt, false};
inline constexpr BoolSetting EnableHotkey_MouseMiddleButton{L"EnableHotkey_MouseMiddleButton", &LS::EnableHotkey_MouseMiddleButton, false};
inline constexpr BoolSetting EnableHotkey_DoubleMouseMidBtn{L"EnableHotkey_DoubleMouseMidBtn", &LS::EnableHotkey_DoubleMouseMidBtn, false};
inline constexpr BoolSetting EnabledClickScaleAni{L"EnabledClickScaleAni", &LS::EnabledClickScaleAni, true};
inline constexpr BoolSetting AutoArrangeIconsByUsage{L"AutoArrangeIconsByUsage", &LS::AutoArrangeIconsByUsage, true};
inline constexpr BoolSetting EnableCustomHotkey{L"EnableCustomHotkey", &LS::EnableCustomHotkey, false};
inline constexpr TextSetting CustomHotkey{L"CustomHotkey", &LS::CustomHotkey, L""};
inline constexpr BoolSetting ShowShortcutCaption{L"ShowShortcutCaption", &LS::ShowShortcutCaption, true};
inline constexpr BoolSetting ShowShortcutCaptionWhenMouseEnter{L"ShowShortcutCaptionWhenMouseEnter", &LS::ShowShortcutCaptionWhenMouseEnter, false};
inline constexpr TextSetting ShortcutCaptionFontName{L"ShortcutCaptionFontName", &LS::ShortcutCaptionFontName, L"Microsoft YaHei"};
inline constexpr IntSetting ShortcutCaptionFontSize{L"ShortcutCaptionFontSize", &LS::ShortcutCaptionFontSize, 12, IntStorage::kDropDefault, kCaptionFontSize};
inline constexpr IntSetting ShortcutCaptionFontColor{L"ShortcutCaptionFontColor", &LS::ShortcutCaptionFontColor, 16777215};
inline constexpr BoolSetting ShortcutCaptionFontBorder{L"ShortcutCaptionFontBorder", &LS::ShortcutCaptionFontBorder, true};
inline constexpr IntSetting ShortcutCaptionFontBorderColor{L"ShortcutCaptionFontBorderColor", &LS::ShortcutCaptionFontBorderColor, 0};
inline constexpr FloatSetting ShortcutCaptionFontBorderOpacity{L"ShortcutCaptionFontBorderOpacity", &LS::ShortcutCaptionFontBorderOpacity, 0.2f};
inline constexpr BoolSetting ShortcutCaptionFontShadow{L"ShortcutCaptionFontShadow", &LS::ShortcutCaptionFontShadow, false};
inline constexpr IntSetting ShortcutCaptionFontShadowColor{L"ShortcutCaptionFontShadowColor", &LS::ShortcutCaptionFontShadowColor, 0};
inline constexpr FloatSetting ShortcutCaptionFontShadowOpacity{L"ShortcutCaptionFontShadowOpacity", &LS::ShortcutCaptionFontShadowOpacity, 0.8f};
inline constexpr FloatSetting ClickScaleAniDur{L"ClickScaleAniDur", &LS::ClickScaleAniDur, 0.2f, kEffectSeconds};
inline constexpr TextSetting ShortcutCaptionFontStyle{L"ShortcutCaptionFontStyle", &LS::ShortcutCaptionFontStyle, L"Bold"};
inline constexpr BoolSetting CustomBackgroundPicture{L"CustomBackgroundPicture", &LS::CustomBackgroundPicture, false};
inline constexpr TextSetting BackgroundPicture{L"BackgroundPicture", &LS::BackgroundPicture, L""};
inline constexpr IntSetting HotScreenCornerDelay{L"HotScreenCornerDelay", &LS::HotScreenCornerDelay, 150, IntStorage::kDropDefault, kCornerDelayMs};
inline constexpr BoolSetting IsDeskMode{L"IsDeskMode", &LS::IsDeskMode, false};
inline constexpr BoolSetting AutoStart{L"AutoStart", &LS::AutoStart, true};
inline constexpr BoolSetting AutoCloseUpFolderAfterClick{L"AutoCloseUpFolderAfterClick", &LS::AutoCloseUpFolderAfterClick, false};
inline constexpr IntSetting IconSize{L"Iconsize", &LS::IconSize, 60};
inline constexpr IntSetting CustomIconSize{L"CustomIconSize", &LS::CustomIconSize, 60};
inline constexpr IntSetting IconVertSpace{L"IconVertSpace", &LS::IconVertSpace, 35, IntStorage::kAlwaysWrite};
inline constexpr IntSetting itemCountEveryRow{L"itemCountEveryRow", &LS::itemCountEveryRow, 7};
inline constexpr IntSetting rowCountEveryPage{L"rowCountEveryPage", &LS::rowCountEveryPage, 5};
inline constexpr IntSetting pageMarginsLeft{L"pageMargins.Left", &LS::pageMarginsLeft, 100};
inline constexpr IntSetting pageMarginsTop{L"pageMargins.Top", &LS::pageMarginsTop, 110};
inline constexpr IntSetting searchBoxOffsetY{L"searchBoxOffsetY", &LS::searchBoxOffsetY, 20};
inline constexpr BoolSetting AutoArrangeIcons{L"AutoArrangeIcons", &LS::AutoArrangeIcons, true};
inline constexpr IntSetting PageIndicatorBottomOffset{L"PageIndicatorBottomOffset", &LS::PageIndicatorBottomOffset, 30, IntStorage::kDropDefault, kIndicatorStrip};
inline constexpr TextSetting LangName{L"LangName", &LS::LangName, L"Default"};
inline constexpr BoolSetting EnabledTolerantSearch{L"EnabledTolerantSearch", &LS::EnabledTolerantSearch, true};
inline constexpr TextSetting UpdateServer{L"UpdateServer", &LS::UpdateServer, kDefaultUpdateServer};

using AnySetting = std::variant<const BoolSetting*, const IntSetting*, const FloatSetting*, const TextSetting*>;

// Every key, in the order the launcher form reads them.
inline constexpr AnySetting kAll[] = {
    &EnabledAutoBackupWhenExists, &AutoBackupThemeCount, &DefPageIndex, &BackgroundBlurRadius,
    &HideTrayIcon, &EnabledShortcutCaptionTwoLines, &OrbitelFadInDur, &OrbitelFadOutDur,
    &FullScreenMode, &DisableIconDragMove, &BackgroundBlur, &FadeInAnimationStyle, &MaxMemoryMode,
    &FullAppSilenceMode, &AutoCheckNewVersion, &IconCursorHandPoint, &DblClickShowHideVTN,
    &ShowConfirmWhenDeleteShortcut, &InScreenIndex, &HotScreenCorner, &EnableHotkey_F12,
    &EnableHotkey_DoubleClickCtrl, &EnableHotkey_DoubleClickAlt, &EnableHotkey_MouseMiddleButton,
    &EnableHotkey_DoubleMouseMidBtn, &EnabledClickScaleAni, &AutoArrangeIconsByUsage,
    &EnableCustomHotkey, &CustomHotkey, &ShowShortcutCaption, &ShowShortcutCaptionWhenMouseEnter,
    &ShortcutCaptionFontName, &ShortcutCaptionFontSize, &ShortcutCaptionFontColor,
    &ShortcutCaptionFontBorder, &ShortcutCaptionFontBorderColor, &ShortcutCaptionFontBorderOpacity,
    &ShortcutCaptionFontShadow, &ShortcutCaptionFontShadowColor, &ShortcutCaptionFontShadowOpacity,
    &ClickScaleAniDur, &ShortcutCaptionFontStyle, &CustomBackgroundPicture, &BackgroundPicture,
    &HotScreenCornerDelay, &IsDeskMode, &AutoStart, &AutoCloseUpFolderAfterClick, &IconSize,
    &CustomIconSize, &IconVertSpace, &itemCountEveryRow, &rowCountEveryPage, &pageMarginsLeft,
    &pageMarginsTop, &searchBoxOffsetY, &AutoArrangeIcons, &PageIndicatorBottomOffset, &LangName,
    &EnabledTolerantSearch,
    &UpdateServer,
};

}  // namespace setting

// The value as it is used: inside the key's usable range (non-finite floats become
// the default). Values of keys without a range pass unchanged.
int UsableValue(const IntSetting& key, int value);
float UsableValue(const FloatSetting& key, float value);
inline bool UsableValue(const BoolSetting&, bool value) { return value; }
inline std::wstring UsableValue(const TextSetting&, std::wstring value) { return value; }

// Reads under the key's name and default (a key found at its default leaves the
// store) and returns the usable value.
bool ReadSetting(SettingsStore& store, const BoolSetting& key);
int ReadSetting(SettingsStore& store, const IntSetting& key);
float ReadSetting(SettingsStore& store, const FloatSetting& key);
std::wstring ReadSetting(SettingsStore& store, const TextSetting& key);

// Writes by the key's storage rule: the default removes the key, except for booleans
// and keys that are always stored.
void WriteSetting(SettingsStore& store, const BoolSetting& key, bool value);
void WriteSetting(SettingsStore& store, const IntSetting& key, int value);
void WriteSetting(SettingsStore& store, const FloatSetting& key, float value);
void WriteSetting(SettingsStore& store, const TextSetting& key, std::wstring_view value);

}  // namespace nimbril
