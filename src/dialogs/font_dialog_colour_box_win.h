#pragma once
// A colour drop-down of the font dialog: the sixteen standard colours, the colour it
// was given when that is none of them (a system colour included, shown in its
// current shade and kept as it is), and "Custom..." which asks the system's colour
// chooser. Owner-drawn: the dialog passes it WM_DRAWITEM.
#include <windows.h>

namespace nimbril::dialogs {

class FontDialogColourBox {
 public:
  // The combo box as a child of the dialog.
  [[nodiscard]] bool Create(HWND parent, int control_id, int left, int top, int width);
  HWND hwnd() const { return combo_; }

  // Selects the colour value, adding it as the extra entry when it is no standard one.
  void Select(int color);
  int Color() const { return color_; }

  // The selection changed (CBN_SELCHANGE); "Custom..." opens the chooser. True when
  // the colour is another one now.
  bool OnSelectionChanged();
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  int EntryOf(int color) const;
  void SetExtraEntry(int color);

  HWND combo_ = nullptr;  // destroyed with the dialog
  int color_ = 0;
};

// The colour a stored value stands for now (system colours resolved).
COLORREF ShownColour(int color);

}  // namespace nimbril::dialogs
