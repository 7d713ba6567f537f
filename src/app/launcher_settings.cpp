#include "app/launcher_settings.h"

namespace nimbril {

LauncherSettings ReadLauncherSettings(SettingsStore& store) {
  constexpr std::wstring_view r = kSettingsSection;
  const LauncherSettings d;  // the read defaults
  LauncherSettings s;
  s.EnabledAutoBackupWhenExists = store.ReadSettingBool(r, L"EnabledAutoBackupWhenExists", d.EnabledAutoBackupWhenExists);
  s.AutoBackupThemeCount = store.ReadSettingInt(r, L"AutoBackupThemeCount", d.AutoBackupThemeCount);
  s.DefPageIndex = store.ReadSettingInt(r, L"DefPageIndex", d.DefPageIndex);
  s.BackgroundBlurRadius = store.ReadSettingFloat(r, L"BackgroundBlurRadius", d.BackgroundBlurRadius);
  s.HideTrayIcon = store.ReadSettingBool(r, L"HideTrayIcon", d.HideTrayIcon);
  s.EnabledShortcutCaptionTwoLines = store.ReadSettingBool(r, L"EnabledShortcutCaptionTwoLines", d.EnabledShortcutCaptionTwoLines);
  s.OrbitelFadInDur = store.ReadSettingFloat(r, L"OrbitelFadInDur", d.OrbitelFadInDur);
  s.OrbitelFadOutDur = store.ReadSettingFloat(r, L"OrbitelFadOutDur", d.OrbitelFadOutDur);
  s.FullScreenMode = store.ReadSettingBool(r, L"FullScreenMode", d.FullScreenMode);
  s.DisableIconDragMove = store.ReadSettingBool(r, L"DisableIconDragMove", d.DisableIconDragMove);
  s.BackgroundBlur = store.ReadSettingBool(r, L"BackgroundBlur", d.BackgroundBlur);
  s.FadeInAnimationStyle = store.ReadSettingInt(r, L"FadeInAnimationStyle", d.FadeInAnimationStyle);
  s.MaxMemoryMode = store.ReadSettingBool(r, L"MaxMemoryMode", d.MaxMemoryMode);
  s.FullAppSilenceMode = store.ReadSettingBool(r, L"FullAppSilenceMode", d.FullAppSilenceMode);
  s.AutoCheckNewVersion = store.ReadSettingBool(r, L"AutoCheckNewVersion", d.AutoCheckNewVersion);
  s.IconCursorHandPoint = store.ReadSettingBool(r, L"IconCursorHandPoint", d.IconCursorHandPoint);
  s.DblClickShowHideVTN = store.ReadSettingBool(r, L"DblClickShowHideVTN", d.DblClickShowHideVTN);
  s.ShowConfirmWhenDeleteShortcut = store.ReadSettingBool(r, L"ShowConfirmWhenDeleteShortcut", d.ShowConfirmWhenDeleteShortcut);
  s.InScreenIndex = store.ReadSettingInt(r, L"InScreenIndex", d.InScreenIndex);
  s.HotScreenCorner = store.ReadSettingInt(r, L"HotScreenCorner", d.HotScreenCorner);
  s.EnableHotkey_F12 = store.ReadSettingBool(r, L"EnableHotkey_F12", d.EnableHotkey_F12);
  s.EnableHotkey_DoubleClickCtrl = store.ReadSettingBool(r, L"EnableHotkey_DoubleClickCtrl", d.EnableHotkey_DoubleClickCtrl);
  s.EnableHotkey_DoubleClickAlt = store.ReadSettingBool(r, L"EnableHotkey_DoubleClickAlt", d.EnableHotkey_DoubleClickAlt);
  s.EnableHotkey_MouseMiddleButton = store.ReadSettingBool(r, L"EnableHotkey_MouseMiddleButton", d.EnableHotkey_MouseMiddleButton);
  s.EnableHotkey_DoubleMouseMidBtn = store.ReadSettingBool(r, L"EnableHotkey_DoubleMouseMidBtn", d.EnableHotkey_DoubleMouseMidBtn);
  s.EnabledClickScaleAni = store.ReadSettingBool(r, L"EnabledClickScaleAni", d.EnabledClickScaleAni);
  s.AutoArrangeIconsByUsage = store.ReadSettingBool(r, L"AutoArrangeIconsByUsage", d.AutoArrangeIconsByUsage);
  s.EnableCustomHotkey = store.ReadSettingBool(r, L"EnableCustomHotkey", d.EnableCustomHotkey);
  s.CustomHotkey = store.ReadSettingString(r, L"CustomHotkey", d.CustomHotkey);
  s.ShowShortcutCaption = store.ReadSettingBool(r, L"ShowShortcutCaption", d.ShowShortcutCaption);
  s.ShowShortcutCaptionWhenMouseEnter = store.ReadSettingBool(r, L"ShowShortcutCaptionWhenMouseEnter", d.ShowShortcutCaptionWhenMouseEnter);
  s.ShortcutCaptionFontName = store.ReadSettingString(r, L"ShortcutCaptionFontName", d.ShortcutCaptionFontName);
  s.ShortcutCaptionFontSize = store.ReadSettingInt(r, L"ShortcutCaptionFontSize", d.ShortcutCaptionFontSize);
  s.ShortcutCaptionFontColor = store.ReadSettingInt(r, L"ShortcutCaptionFontColor", d.ShortcutCaptionFontColor);
  s.ShortcutCaptionFontBorder = store.ReadSettingBool(r, L"ShortcutCaptionFontBorder", d.ShortcutCaptionFontBorder);
  s.ShortcutCaptionFontBorderColor = store.ReadSettingInt(r, L"ShortcutCaptionFontBorderColor", d.ShortcutCaptionFontBorderColor);
  s.ShortcutCaptionFontBorderOpacity = store.ReadSettingFloat(r, L"ShortcutCaptionFontBorderOpacity", d.ShortcutCaptionFontBorderOpacity);
  s.ShortcutCaptionFontShadow = store.ReadSettingBool(r, L"ShortcutCaptionFontShadow", d.ShortcutCaptionFontShadow);
  s.ShortcutCaptionFontShadowColor = store.ReadSettingInt(r, L"ShortcutCaptionFontShadowColor", d.ShortcutCaptionFontShadowColor);
  s.ShortcutCaptionFontShadowOpacity = store.ReadSettingFloat(r, L"ShortcutCaptionFontShadowOpacity", d.ShortcutCaptionFontShadowOpacity);
  s.ClickScaleAniDur = store.ReadSettingFloat(r, L"ClickScaleAniDur", d.ClickScaleAniDur);
  s.ShortcutCaptionFontStyle = store.ReadSettingString(r, L"ShortcutCaptionFontStyle", d.ShortcutCaptionFontStyle);
  s.CustomBackgroundPicture = store.ReadSettingBool(r, L"CustomBackgroundPicture", d.CustomBackgroundPicture);
  s.BackgroundPicture = store.ReadSettingString(r, L"BackgroundPicture", d.BackgroundPicture);
  s.HotScreenCornerDelay = store.ReadSettingInt(r, L"HotScreenCornerDelay", d.HotScreenCornerDelay);
  s.IsDeskMode = store.ReadSettingBool(r, L"IsDeskMode", d.IsDeskMode);
  s.AutoStart = store.ReadSettingBool(r, L"AutoStart", d.AutoStart);
  s.AutoCloseUpFolderAfterClick = store.ReadSettingBool(r, L"AutoCloseUpFolderAfterClick", d.AutoCloseUpFolderAfterClick);
  s.IconSize = store.ReadSettingInt(r, L"Iconsize", d.IconSize);
  s.CustomIconSize = store.ReadSettingInt(r, L"CustomIconSize", d.CustomIconSize);
  s.IconVertSpace = store.ReadSettingInt(r, L"IconVertSpace", d.IconVertSpace);
  s.itemCountEveryRow = store.ReadSettingInt(r, L"itemCountEveryRow", d.itemCountEveryRow);
  s.rowCountEveryPage = store.ReadSettingInt(r, L"rowCountEveryPage", d.rowCountEveryPage);
  s.pageMarginsLeft = store.ReadSettingInt(r, L"pageMargins.Left", d.pageMarginsLeft);
  s.pageMarginsTop = store.ReadSettingInt(r, L"pageMargins.Top", d.pageMarginsTop);
  s.searchBoxOffsetY = store.ReadSettingInt(r, L"searchBoxOffsetY", d.searchBoxOffsetY);
  s.AutoArrangeIcons = store.ReadSettingBool(r, L"AutoArrangeIcons", d.AutoArrangeIcons);
  s.PageIndicatorBottomOffset = store.ReadSettingInt(r, L"PageIndicatorBottomOffset", d.PageIndicatorBottomOffset);
  s.LangName = store.ReadSettingString(r, L"LangName", d.LangName);
  return s;
}

namespace {

struct StyleWord {
  std::wstring_view word;
  bool FontStyle::*flag;
};
constexpr StyleWord kStyleWords[] = {
    {L"Bold", &FontStyle::bold},
    {L"Italic", &FontStyle::italic},
    {L"Underline", &FontStyle::underline},
    {L"Strikeout", &FontStyle::strikeout},
};

}  // namespace

std::wstring FontStyleToText(FontStyle style) {
  std::wstring text;
  for (const auto& w : kStyleWords) {
    if (!(style.*w.flag)) continue;
    if (!text.empty()) text += L'|';
    text += w.word;
  }
  return text;
}

FontStyle FontStyleFromText(std::wstring_view text) {
  const std::wstring haystack = L"|" + std::wstring(text);
  FontStyle style;
  for (const auto& w : kStyleWords) {
    style.*w.flag = haystack.find(L"|" + std::wstring(w.word)) != std::wstring::npos;
  }
  return style;
}

std::uint8_t OpacityToAlpha(float opacity) {
  if (!(opacity > 0.0f)) return 0;  // also NaN
  if (opacity >= 1.0f) return 255;
  return static_cast<std::uint8_t>(static_cast<double>(opacity) * 255.0);
}

std::optional<int> SystemColorIndex(int color) {
  if (color >= 0) return std::nullopt;
  return color & 0xFF;
}

std::uint32_t ColorToArgb(int color, std::uint8_t alpha) {
  const auto c = static_cast<std::uint32_t>(color);
  const std::uint32_t red = c & 0xFF;
  const std::uint32_t green = (c >> 8) & 0xFF;
  const std::uint32_t blue = (c >> 16) & 0xFF;
  return static_cast<std::uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
}

}  // namespace nimbril
