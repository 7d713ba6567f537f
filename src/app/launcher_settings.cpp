/*
 * Fills the settings structure from the store and converts stored values to the forms drawing code
 * needs: font style words, alpha bytes and colours. The conversions keep no state.
 */
#include "app/launcher_settings.h"

#include <variant>

#include "app/setting_keys.h"

namespace nimbril {

LauncherSettings ReadLauncherSettings(SettingsStore& store) {
  LauncherSettings s;
  for (const setting::AnySetting& entry : setting::kAll) {
    // Each key carries a pointer to its own member, so an entry added to kAll is read without a
    // change here.
    std::visit([&](const auto* key) { s.*(key->field) = ReadSetting(store, *key); }, entry);
  }
  return s;
}

namespace {

struct StyleWord {
  std::wstring_view word;
  bool FontStyle::*flag;
};
// The table's order is the order of the written words: bold and underline give "Bold|Underline".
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
  // The added bar lets the first word match like the later ones. Words match by their beginning
  // and by exact case.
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
  // The fraction is dropped: 0.5 gives 127.
  return static_cast<std::uint8_t>(static_cast<double>(opacity) * 255.0);
}

std::optional<int> SystemColorIndex(int color) {
  if (color >= 0) return std::nullopt;
  // The low byte is the index: 0x8000000F, a negative int, gives 15.
  return color & 0xFF;
}

std::uint32_t ColorToArgb(int color, std::uint8_t alpha) {
  const auto c = static_cast<std::uint32_t>(color);
  // Red sits in the lowest byte and moves to the third: 0xFF8000 with alpha 255 becomes
  // 0xFF0080FF.
  const std::uint32_t red = c & 0xFF;
  const std::uint32_t green = (c >> 8) & 0xFF;
  const std::uint32_t blue = (c >> 16) & 0xFF;
  return static_cast<std::uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
}

}  // namespace nimbril
