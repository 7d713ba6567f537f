#pragma once
// What the window host asks of a node that takes typed text (the text box): where
// its caret is, for placing the input method's composition window, and the
// clipboard operations, which the host carries out with the system clipboard.
#include <string>

#include "toolkit/scene/geometry.h"
#include "toolkit/scene/glyph_source.h"

namespace nimbril::host {

class TextInputClient {
 public:
  virtual ~TextInputClient() = default;
  // The caret in the node's own coordinates.
  virtual scene::RectF CaretRect() const = 0;
  virtual scene::FontSpec InputFont() const = 0;
  virtual std::wstring SelectedText() const = 0;
  // Replaces the selection with the text (as typing would, one change event).
  virtual void InsertText(const std::wstring& text) = 0;
  virtual void DeleteSelection() = 0;
  virtual bool ReadOnly() const { return false; }
  // Password boxes never give their text away.
  virtual bool CanCopy() const { return true; }
};

}  // namespace nimbril::host
