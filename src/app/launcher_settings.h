#pragma once
// Every preference of the launcher with its read default, read once while the
// launcher form is created. A default-constructed LauncherSettings holds the defaults;
// the keys, their storage rules and usable ranges are in app/setting_keys.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_store.h"

namespace nimbril {

inline constexpr std::wstring_view kSettingsSection = L"Root";
// No update server is published yet: a name that never resolves keeps every check
// on this machine until one is.
inline constexpr std::wstring_view kDefaultUpdateServer = L"https://update.nimbril.invalid";

struct LauncherSettings {
  bool EnabledAutoBackupWhenExists = true;
  int AutoBackupThemeCount = 20;
  int DefPageIndex = 0;
  float BackgroundBlurRadius = 30.0f;
  bool HideTrayIcon = false;
  bool EnabledShortcutCaptionTwoLines = false;
  float OrbitelFadInDur = 0.2f;   // seconds
  float OrbitelFadOutDur = 0.16f;  // seconds
  bool FullScreenMode = true;
  bool DisableIconDragMove = false;
  bool BackgroundBlur = true;
  int FadeInAnimationStyle = 1;
  bool MaxMemoryMode = false;
  bool FullAppSilenceMode = true;
  bool AutoCheckNewVersion = true;
  bool IconCursorHandPoint = true;
  bool DblClickShowHideVTN = true;
  bool ShowConfirmWhenDeleteShortcut = true;
  int InScreenIndex = 0;
  int HotScreenCorner = 3;
  bool EnableHotkey_F12 = true;
  bool EnableHotkey_DoubleClickCtrl = false;
  bool EnableHotkey_DoubleClickAlt = false;
  bool EnableHotkey_MouseMiddleButton = false;
  bool EnableHotkey_DoubleMouseMidBtn = false;
  bool EnabledClickScaleAni = true;
  bool AutoArrangeIconsByUsage = true;
  bool EnableCustomHotkey = false;
  std::wstring CustomHotkey;
  bool ShowShortcutCaption = true;
  bool ShowShortcutCaptionWhenMouseEnter = false;
  std::wstring ShortcutCaptionFontName = L"Microsoft YaHei";
  int ShortcutCaptionFontSize = 12;
  int ShortcutCaptionFontColor = 16777215;  // platform colour value: white
  bool ShortcutCaptionFontBorder = true;
  int ShortcutCaptionFontBorderColor = 0;
  float ShortcutCaptionFontBorderOpacity = 0.2f;
  bool ShortcutCaptionFontShadow = false;
  int ShortcutCaptionFontShadowColor = 0;
  float ShortcutCaptionFontShadowOpacity = 0.8f;
  float ClickScaleAniDur = 0.2f;  // seconds
  std::wstring ShortcutCaptionFontStyle = L"Bold";
  bool CustomBackgroundPicture = false;
  std::wstring BackgroundPicture;
  int HotScreenCornerDelay = 150;  // ms
  bool IsDeskMode = false;
  bool AutoStart = true;
  bool AutoCloseUpFolderAfterClick = false;
  int IconSize = 60;  // stored under "Iconsize"
  int CustomIconSize = 60;
  int IconVertSpace = 35;
  int itemCountEveryRow = 7;
  int rowCountEveryPage = 5;
  int pageMarginsLeft = 100;  // "pageMargins.Left"
  int pageMarginsTop = 110;   // "pageMargins.Top"
  int searchBoxOffsetY = 20;
  bool AutoArrangeIcons = true;
  int PageIndicatorBottomOffset = 30;
  std::wstring LangName = L"Default";
  // Search also lists initials and near misses after the plain matches.
  bool EnabledTolerantSearch = true;
  std::wstring UpdateServer{kDefaultUpdateServer};  // only an https:// address is asked
};

// Reads every key of the key table with its read default; keys found at their
// default leave the store (and the file at the next flush). Values outside a key's
// usable range are brought inside it here, while the store keeps them as written.
LauncherSettings ReadLauncherSettings(SettingsStore& store);

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const FontStyle&) const = default;
};

// "Bold|Italic|Underline|Strikeout", those that apply, in this order; empty for plain.
std::wstring FontStyleToText(FontStyle style);
// A word counts when "|" + word occurs in "|" + text (case-sensitive), in any order.
FontStyle FontStyleFromText(std::wstring_view text);

// Alpha byte of an outline or shadow opacity: the integer part of opacity x 255,
// 255 at 1 or more, 0 for nothing or less.
std::uint8_t OpacityToAlpha(float opacity);

// Platform colour values hold red, green and blue from the low byte up; a negative
// value names a system colour by its low byte, which only the system can resolve.
std::optional<int> SystemColorIndex(int color);
// 0xAARRGGBB of a plain (non-system) colour value.
std::uint32_t ColorToArgb(int color, std::uint8_t alpha);

}  // namespace nimbril
