/*
 * Keeps one line of text with two offsets into it, caret and anchor; whatever lies between them is
 * the selection, and equal offsets mean there is none. New text passes through SanitizeLine before
 * it is stored, by SetText or by Insert, so line breaks and control characters never reach the
 * buffer. Backspace and Delete without a selection first make one by moving the anchor to the
 * neighbouring stop, then erase it like any other. PreviousStop and NextStop supply the stops for
 * both deleting and moving, and SetCaret passes its target through Clamp.
 */
#include "toolkit/host/edit_buffer.h"

#include <algorithm>
#include <cwctype>

namespace nimbril::host {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Everything from 0x80 up counts as a word character, so accented and non-Latin letters join words
// whatever the C locale says, and a word jump does not end inside a surrogate pair.
bool IsWordChar(wchar_t c) {
  return std::iswalnum(static_cast<std::wint_t>(c)) || c == L'_' || IsHighSurrogate(c) ||
         IsLowSurrogate(c) || c >= 0x80;
}

bool IsSpace(wchar_t c) { return c == L' ' || c == 0x3000 || c == 0xA0; }

}  // namespace

std::wstring SanitizeLine(std::wstring_view text) {
  std::wstring line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;  // one space for CRLF
    if (c == L'\r' || c == L'\n' || c == L'\t') {
      line.push_back(L' ');
    } else if (c >= 0x20 && c != 0x7F) {
      line.push_back(c);
    }
  }
  return line;
}

// The end of the text is a valid position. The cut to the text size comes first, so the reads
// below stay in range.
std::size_t EditBuffer::Clamp(std::size_t position) const {
  position = std::min(position, text_.size());
  // Never between the halves of a surrogate pair.
  if (position > 0 && position < text_.size() && IsLowSurrogate(text_[position]) &&
      IsHighSurrogate(text_[position - 1])) {
    --position;
  }
  return position;
}

bool EditBuffer::SetText(std::wstring_view text) {
  std::wstring line = SanitizeLine(text);
  // Compared before the move, which leaves `line` without its text.
  const bool changed = line != text_;
  text_ = std::move(line);
  caret_ = anchor_ = text_.size();
  return changed;
}

std::wstring EditBuffer::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

bool EditBuffer::Insert(std::wstring_view text) {
  std::wstring line = SanitizeLine(text);
  if (max_length_ > 0) {
    // The selected units are about to go, so they do not use up the limit: with a limit of 10, 10
    // units of text and 3 selected, 7 are kept and there is room for 3. The test for kept >=
    // max_length_ stops the unsigned subtraction from wrapping when the limit was lowered below
    // the present text.
    const std::size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
    const std::size_t room = kept >= max_length_ ? 0 : max_length_ - kept;
    if (line.size() > room) {
      line.resize(room);
      // A cut that would split a surrogate pair drops its first half too.
      if (!line.empty() && IsHighSurrogate(line.back())) line.pop_back();
    }
  }
  if (line.empty() && !HasSelection()) return false;
  const std::size_t start = SelectionStart();
  text_.replace(start, SelectionEnd() - start, line);
  caret_ = anchor_ = start + line.size();
  return true;
}

bool EditBuffer::DeleteSelection() {
  if (!HasSelection()) return false;
  const std::size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  caret_ = anchor_ = start;
  return true;
}

bool EditBuffer::Backspace(bool word) {
  if (HasSelection()) return DeleteSelection();
  if (caret_ == 0) return false;
  // In "ab cd" with the caret at 5, a word step puts the anchor at 3 and the erase leaves "ab ".
  anchor_ = PreviousStop(caret_, word);
  return DeleteSelection();
}

bool EditBuffer::Delete(bool word) {
  if (HasSelection()) return DeleteSelection();
  if (caret_ >= text_.size()) return false;
  anchor_ = NextStop(caret_, word);
  return DeleteSelection();
}

// A word step back skips spaces first, then one run of word characters or of punctuation: in "foo
// bar" it goes from 5 over the spaces to 3, then to 0.
std::size_t EditBuffer::PreviousStop(std::size_t from, bool word) const {
  std::size_t p = from;
  if (!word) {
    if (p == 0) return 0;
    --p;
    if (p > 0 && IsLowSurrogate(text_[p]) && IsHighSurrogate(text_[p - 1])) --p;
    return p;
  }
  while (p > 0 && IsSpace(text_[p - 1])) --p;
  if (p > 0 && IsWordChar(text_[p - 1])) {
    while (p > 0 && IsWordChar(text_[p - 1])) --p;
  } else if (p > 0) {
    while (p > 0 && !IsWordChar(text_[p - 1]) && !IsSpace(text_[p - 1])) --p;
  }
  return p;
}

// A word step forward takes the run first and the spaces after it, so it lands on the start of the
// next word: from 0 to 5 in "foo  bar".
std::size_t EditBuffer::NextStop(std::size_t from, bool word) const {
  std::size_t p = from;
  const std::size_t n = text_.size();
  if (!word) {
    if (p >= n) return n;
    ++p;
    if (p < n && IsLowSurrogate(text_[p]) && IsHighSurrogate(text_[p - 1])) ++p;
    return p;
  }
  if (p < n && IsWordChar(text_[p])) {
    while (p < n && IsWordChar(text_[p])) ++p;
  } else {
    while (p < n && !IsWordChar(text_[p]) && !IsSpace(text_[p])) ++p;
  }
  while (p < n && IsSpace(text_[p])) ++p;
  return p;
}

void EditBuffer::MoveLeft(bool extend, bool word) {
  // A plain arrow key only collapses the selection to the edge on its side; a word jump starts
  // from the caret instead.
  if (HasSelection() && !extend && !word) {
    caret_ = anchor_ = SelectionStart();
    return;
  }
  SetCaret(PreviousStop(caret_, word), extend);
}

void EditBuffer::MoveRight(bool extend, bool word) {
  if (HasSelection() && !extend && !word) {
    caret_ = anchor_ = SelectionEnd();
    return;
  }
  SetCaret(NextStop(caret_, word), extend);
}

void EditBuffer::Home(bool extend) { SetCaret(0, extend); }
void EditBuffer::End(bool extend) { SetCaret(text_.size(), extend); }

void EditBuffer::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void EditBuffer::SetCaret(std::size_t position, bool extend) {
  caret_ = Clamp(position);
  if (!extend) anchor_ = caret_;
}

void EditBuffer::SelectWordAt(std::size_t position) {
  position = Clamp(position);
  std::size_t start = position, end = position;
  const std::size_t n = text_.size();
  auto same_kind = [&](wchar_t a, wchar_t b) { return IsWordChar(a) == IsWordChar(b) && IsSpace(a) == IsSpace(b); };
  // The character right of the position decides which run is taken, or the last one at the end of
  // the text: position 7 in "foo bar" selects 4 to 7. In an empty text neither loop runs and
  // nothing is selected.
  const wchar_t pivot = position < n ? text_[position] : (position > 0 ? text_[position - 1] : L' ');
  while (start > 0 && same_kind(text_[start - 1], pivot)) --start;
  while (end < n && same_kind(text_[end], pivot)) ++end;
  anchor_ = start;
  caret_ = end;
}

}  // namespace nimbril::host
