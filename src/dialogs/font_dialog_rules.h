#pragma once
// What the caption font dialog does with its controls, without the controls: the
// working font, the font and size lists with their selections, and the two edits.
// The Win32 dialog shows this state and feeds it the user's actions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launcher_settings.h"

namespace nimbril::dialogs {

inline constexpr int kFontSizeMin = 1;
inline constexpr int kFontSizeMax = 100;
inline constexpr int kFallbackFontSize = 12;  // a size list entry that is no number
inline constexpr float kOpacityMin = 0.1f;
inline constexpr float kOpacityMax = 1.0f;

// The ten caption font values the dialog edits.
struct CaptionFontChoice {
  std::wstring name = L"Microsoft YaHei";
  int size = 12;
  int color = 0xFFFFFF;
  FontStyle style{.bold = true};
  bool border = true;
  int border_color = 0;
  float border_opacity = 0.2f;
  bool shadow = false;
  int shadow_color = 0;
  float shadow_opacity = 0.8f;
  friend bool operator==(const CaptionFontChoice&, const CaptionFontChoice&) = default;
};

CaptionFontChoice CaptionFontOf(const LauncherSettings& settings);
// Puts the choice into the settings values as it is (the values from before the
// dialog go back unchanged; the dialog keeps its own inside their ranges).
void PutCaptionFont(const CaptionFontChoice& choice, LauncherSettings& settings);

int ClampFontSize(int size);
// Inside 0.1 to 1, on the tenths the spin edits step in; not a number gives `fallback`.
float ClampOpacity(float opacity, float fallback);
// A name of nothing but spaces names no font: the dialog refuses to pass it on.
bool IsUsableFontName(std::wstring_view name);

// The twenty sizes the size list starts with.
const std::vector<std::wstring>& StandardFontSizes();
// The system's font families as the list shows them: each once (letter case aside),
// sorted, without the vertical "@" variants and empty names.
std::vector<std::wstring> ScreenFontList(std::vector<std::wstring> families);

enum class StyleBox { Bold, Italic, Strikeout, Underline };
enum class ArrowKey { Up, Down };

class FontDialogModel {
 public:
  explicit FontDialogModel(std::vector<std::wstring> font_names);

  // The opener's values; FormShow then shows them in the edits and lists.
  void Load(const CaptionFontChoice& choice);
  void Show();

  // The working font and the border and shadow fields, as the opener reads them back.
  const CaptionFontChoice& Choice() const { return choice_; }
  // The border and shadow groups (opacities limited to their range).
  void SetBorder(bool on, int color, float opacity);
  void SetShadow(bool on, int color, float opacity);

  const std::vector<std::wstring>& FontNames() const { return font_names_; }
  const std::vector<std::wstring>& SizeItems() const { return size_items_; }
  std::optional<std::size_t> FontSelection() const { return font_selection_; }
  std::optional<std::size_t> SizeSelection() const { return size_selection_; }
  const std::wstring& FontEditText() const { return font_edit_; }
  int SizeEditValue() const { return size_edit_; }

  // edtFont's text changed.
  void FontNameTyped(std::wstring_view text);
  // The font list's selection moved to `index` (a click, or Up and Down in the list).
  void FontListSelected(std::size_t index);
  // Up or Down in edtFont; true when the key moved the list selection.
  bool FontEditArrow(ArrowKey key);
  // A size committed in edtSize (limited to 1..100).
  void SizeCommitted(int size);
  // The size list's selection moved to `index`.
  void SizeListSelected(std::size_t index);
  void StyleBoxChanged(StyleBox box, bool checked);
  void FontColorChanged(int color);

 private:
  std::optional<std::size_t> FindFont(std::wstring_view name) const;
  void SelectSize(int size, bool append_missing);

  std::vector<std::wstring> font_names_;
  std::vector<std::wstring> size_items_;
  CaptionFontChoice choice_;
  std::optional<std::size_t> font_selection_;
  std::optional<std::size_t> size_selection_;
  std::wstring font_edit_;
  int size_edit_ = kFallbackFontSize;
};

// The opener's side: keeps the values from before the dialog, writes what "Apply"
// and "OK" pass, and puts the kept values back after "Cancel" when "Apply" was used.
class CaptionFontTarget {
 public:
  virtual ~CaptionFontTarget() = default;
  virtual CaptionFontChoice CurrentCaptionFont() const = 0;
  // Puts the values in force, writes them and restyles the captions; false when
  // the settings file could not be written (the values stay in force).
  [[nodiscard]] virtual bool SaveCaptionFont(const CaptionFontChoice& choice) = 0;
};

enum class FontDialogResult { Ok, Cancel };

class CaptionFontSession {
 public:
  explicit CaptionFontSession(CaptionFontTarget& target)
      : target_(target), kept_(target.CurrentCaptionFont()) {}

  const CaptionFontChoice& Kept() const { return kept_; }
  // "Apply" while the dialog is open.
  [[nodiscard]] bool Apply(const CaptionFontChoice& choice) { return target_.SaveCaptionFont(choice); }
  // After the dialog: OK writes the final values; anything else restores the kept
  // values when "Apply" was used, and changes nothing when it was not.
  [[nodiscard]] bool Finish(FontDialogResult result, bool apply_used, const CaptionFontChoice& final_choice);

 private:
  CaptionFontTarget& target_;
  CaptionFontChoice kept_;
};

}  // namespace nimbril::dialogs
