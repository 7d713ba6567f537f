#pragma once
// The text of a one-line text box with its caret and selection: what typing,
// deleting, moving and selecting do, apart from any drawing. Positions are UTF-16
// code unit offsets; the caret never stops inside a surrogate pair.
#include <cstddef>
#include <string>
#include <string_view>

namespace nimbril::host {

class EditBuffer {
 public:
  const std::wstring& Text() const { return text_; }
  // Replaces the text (line breaks become spaces); the caret goes to the end.
  // Returns whether the text changed.
  bool SetText(std::wstring_view text);

  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::wstring SelectedText() const;

  // 0 means no limit. Longer text is cut when typed or pasted.
  void SetMaxLength(std::size_t max) { max_length_ = max; }

  // Replaces the selection with the text (control characters dropped, line
  // breaks as spaces). Returns whether the text changed.
  bool Insert(std::wstring_view text);
  bool DeleteSelection();
  // Backspace and Delete: the selection, else one character (a whole word with `word`).
  bool Backspace(bool word = false);
  bool Delete(bool word = false);

  // Caret moves; `extend` keeps the anchor (Shift), `word` jumps words (Ctrl).
  void MoveLeft(bool extend, bool word = false);
  void MoveRight(bool extend, bool word = false);
  void Home(bool extend);
  void End(bool extend);
  void SelectAll();
  void SetCaret(std::size_t position, bool extend);
  // The word around the position (a double-click).
  void SelectWordAt(std::size_t position);

 private:
  std::size_t PreviousStop(std::size_t from, bool word) const;
  std::size_t NextStop(std::size_t from, bool word) const;
  std::size_t Clamp(std::size_t position) const;

  std::wstring text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t max_length_ = 0;
};

// Text as it may stand in one line: control characters dropped, CR/LF/tab as spaces.
std::wstring SanitizeLine(std::wstring_view text);

}  // namespace nimbril::host
