#pragma once
// A number box of the options dialog: a system edit with up-down arrows beside it.
// It keeps no number of its own: the dialog commits what was typed (on Enter, Tab
// or focus loss) and turns each arrow step into a slider step, so the slider's
// range and value always win.
#include <windows.h>

#include <string>

namespace nimbril::dialogs {

class OptionsNumberBox {
 public:
  // The edit gets the id; the rectangle holds the edit and its arrows.
  [[nodiscard]] bool Create(HWND parent, int id, int left, int top, int width, int height);
  HWND hwnd() const { return edit_; }
  HWND UpDown() const { return updown_; }
  std::wstring Text() const;
  void SetText(const std::wstring& text);

 private:
  // Children of the dialog's page: they go with it.
  HWND edit_ = nullptr;
  HWND updown_ = nullptr;
};

}  // namespace nimbril::dialogs
