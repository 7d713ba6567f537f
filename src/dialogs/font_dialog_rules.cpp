/*
 * Holds the font dialog's logic without any window: conversion between settings and a choice,
 * limits, the font and size lists, and the model behind the controls. Load takes a choice and Show
 * then fills the edit values and selections from it; later typing, list and check box events
 * update choice_ along with them. CaptionFontSession::Finish decides what is saved at the end.
 */
#include "dialogs/font_dialog_rules.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "base/text.h"

namespace nimbril::dialogs {

// The counterpart of PutCaptionFont: a field added to one has to be added to the other. The style
// is text in the settings and flags in the choice. Nothing is limited here; FontDialogModel::Load
// does that.
CaptionFontChoice CaptionFontOf(const LauncherSettings& s) {
  CaptionFontChoice c;
  c.name = s.ShortcutCaptionFontName;
  c.size = s.ShortcutCaptionFontSize;
  c.color = s.ShortcutCaptionFontColor;
  c.style = FontStyleFromText(s.ShortcutCaptionFontStyle);
  c.border = s.ShortcutCaptionFontBorder;
  c.border_color = s.ShortcutCaptionFontBorderColor;
  c.border_opacity = s.ShortcutCaptionFontBorderOpacity;
  c.shadow = s.ShortcutCaptionFontShadow;
  c.shadow_color = s.ShortcutCaptionFontShadowColor;
  c.shadow_opacity = s.ShortcutCaptionFontShadowOpacity;
  return c;
}

void PutCaptionFont(const CaptionFontChoice& c, LauncherSettings& s) {
  s.ShortcutCaptionFontName = c.name;
  s.ShortcutCaptionFontSize = c.size;
  s.ShortcutCaptionFontColor = c.color;
  s.ShortcutCaptionFontStyle = FontStyleToText(c.style);
  s.ShortcutCaptionFontBorder = c.border;
  s.ShortcutCaptionFontBorderColor = c.border_color;
  s.ShortcutCaptionFontBorderOpacity = c.border_opacity;
  s.ShortcutCaptionFontShadow = c.shadow;
  s.ShortcutCaptionFontShadowColor = c.shadow_color;
  s.ShortcutCaptionFontShadowOpacity = c.shadow_opacity;
}

int ClampFontSize(int size) { return std::clamp(size, kFontSizeMin, kFontSizeMax); }

float ClampOpacity(float opacity, float fallback) {
  // Infinity gives the fallback too, not the upper limit. A NaN has to be caught here because
  // std::clamp would let it through.
  if (!std::isfinite(opacity)) return fallback;
  // Rounds to the nearest tenth: 0.34 becomes 3.4, then 3, then 0.3.
  const float tenths = std::round(std::clamp(opacity, kOpacityMin, kOpacityMax) * 10.0f);
  return tenths / 10.0f;
}

bool IsUsableFontName(std::wstring_view name) { return !IsBlank(name); }

const std::vector<std::wstring>& StandardFontSizes() {
  static const std::vector<std::wstring> sizes = {L"6",  L"7",  L"8",  L"9",  L"10", L"11", L"12",
                                                  L"13", L"14", L"15", L"16", L"18", L"20", L"22",
                                                  L"24", L"26", L"28", L"36", L"48", L"72"};
  return sizes;
}

std::vector<std::wstring> ScreenFontList(std::vector<std::wstring> families) {
  // Windows puts "@" before the vertical variants of a font, which are left out.
  std::erase_if(families, [](const std::wstring& f) { return f.empty() || f.front() == L'@'; });
  std::stable_sort(families.begin(), families.end(), [](const std::wstring& a, const std::wstring& b) {
    const int order = CompareNoCase(a, b);
    // Names that differ only in case are ordered by plain comparison, so the spelling that
    // survives does not depend on the input order. "Arial", "@Arial" and "ARIAL" leave just
    // "ARIAL".
    return order != 0 ? order < 0 : a < b;
  });
  // std::unique compares neighbours only and so relies on the sort above.
  families.erase(std::unique(families.begin(), families.end(),
                             [](const std::wstring& a, const std::wstring& b) { return EqualsNoCase(a, b); }),
                 families.end());
  return families;
}

namespace {

std::optional<int> WholeNumber(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  // The whole text must be a number, so "12pt" fails. The bounds also turn away the limit value
  // wcstol returns on overflow and keep the result within int.
  if (end == text.c_str() || *end != L'\0' || value < -1000000 || value > 1000000) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

FontDialogModel::FontDialogModel(std::vector<std::wstring> font_names)
    : font_names_(std::move(font_names)), size_items_(StandardFontSizes()) {}

void FontDialogModel::Load(const CaptionFontChoice& choice) {
  choice_ = choice;
  choice_.size = ClampFontSize(choice.size);
  // Through the setters, so that loaded opacities are limited as well. Their fallbacks, 0.2 for
  // the border and 0.8 for the shadow, apply only to values that are not finite.
  SetBorder(choice.border, choice.border_color, choice.border_opacity);
  SetShadow(choice.shadow, choice.shadow_color, choice.shadow_opacity);
}

void FontDialogModel::SetBorder(bool on, int color, float opacity) {
  choice_.border = on;
  choice_.border_color = color;
  choice_.border_opacity = ClampOpacity(opacity, 0.2f);
}

void FontDialogModel::SetShadow(bool on, int color, float opacity) {
  choice_.shadow = on;
  choice_.shadow_color = color;
  choice_.shadow_opacity = ClampOpacity(opacity, 0.8f);
}

void FontDialogModel::Show() {
  font_edit_ = choice_.name;
  font_selection_ = FindFont(choice_.name);
  size_edit_ = choice_.size;
  // A loaded size outside the list leaves it without a selection; only a committed size is
  // appended.
  SelectSize(choice_.size, /*append_missing=*/false);
}

std::optional<std::size_t> FontDialogModel::FindFont(std::wstring_view name) const {
  for (std::size_t i = 0; i < font_names_.size(); ++i) {
    if (EqualsNoCase(font_names_[i], name)) return i;
  }
  return std::nullopt;
}

void FontDialogModel::FontNameTyped(std::wstring_view text) {
  font_edit_ = std::wstring(text);
  // The typed text becomes the name even when no font matches. A match ignores case but does not
  // correct the spelling in the choice.
  choice_.name = font_edit_;
  font_selection_ = FindFont(text);
}

void FontDialogModel::FontListSelected(std::size_t index) {
  if (index >= font_names_.size()) return;
  font_selection_ = index;
  font_edit_ = font_names_[index];
  choice_.name = font_edit_;
}

bool FontDialogModel::FontEditArrow(ArrowKey key) {
  if (font_names_.empty()) return false;
  std::size_t next = 0;
  if (key == ArrowKey::Up) {
    // Returns false at either end of the list. With nothing selected, Up does nothing and Down
    // takes the first font.
    if (!font_selection_ || *font_selection_ == 0) return false;
    next = *font_selection_ - 1;
  } else {
    if (font_selection_ && *font_selection_ + 1 >= font_names_.size()) return false;
    next = font_selection_ ? *font_selection_ + 1 : 0;
  }
  font_selection_ = next;
  // Searches the list again and sets the selection to the first match. This relies on names that
  // are unique regardless of case, as ScreenFontList makes them; with a second spelling, Down
  // would keep falling back to the first.
  FontNameTyped(font_names_[next]);
  return true;
}

void FontDialogModel::SelectSize(int size, bool append_missing) {
  const std::wstring text = std::to_wstring(size);
  size_selection_.reset();
  for (std::size_t i = 0; i < size_items_.size(); ++i) {
    if (size_items_[i] == text) size_selection_ = i;
  }
  if (!size_selection_ && append_missing) {
    // Added at the end, not in numeric order: the first missing size, say 17, gets index 20 after
    // the twenty standard ones. Committing it again finds that entry, so no duplicates arise.
    size_items_.push_back(text);
    size_selection_ = size_items_.size() - 1;
  }
}

void FontDialogModel::SizeCommitted(int size) {
  size_edit_ = ClampFontSize(size);
  choice_.size = size_edit_;
  SelectSize(size_edit_, /*append_missing=*/true);
}

void FontDialogModel::SizeListSelected(std::size_t index) {
  if (index >= size_items_.size()) return;
  size_selection_ = index;
  // The list holds text, so the number is parsed back and limited like a typed one.
  size_edit_ = ClampFontSize(WholeNumber(size_items_[index]).value_or(kFallbackFontSize));
  choice_.size = size_edit_;
}

void FontDialogModel::StyleBoxChanged(StyleBox box, bool checked) {
  switch (box) {
    case StyleBox::Bold: choice_.style.bold = checked; break;
    case StyleBox::Italic: choice_.style.italic = checked; break;
    case StyleBox::Strikeout: choice_.style.strikeout = checked; break;
    case StyleBox::Underline: choice_.style.underline = checked; break;
  }
}

void FontDialogModel::FontColorChanged(int color) { choice_.color = color; }

bool CaptionFontSession::Finish(FontDialogResult result, bool apply_used, const CaptionFontChoice& final_choice) {
  // "OK" saves the final choice. Any other result after "Apply" saves the kept look again to undo
  // it; without "Apply" nothing is written and that counts as success.
  if (result == FontDialogResult::Ok) return target_.SaveCaptionFont(final_choice);
  if (apply_used) return target_.SaveCaptionFont(kept_);
  return true;
}

}  // namespace nimbril::dialogs
