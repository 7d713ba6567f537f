#pragma once
// The opacity box of the border and shadow groups: an edit with an up-down that
// steps 0.1 between 0.1 and 1. A typed value counts on Enter or when the focus
// leaves the box, limited to the range; text that is no number shows the last value
// again. The dialog passes it the up-down's UDN_DELTAPOS.
#include <windows.h>

#include <functional>

namespace nimbril::dialogs {

class FontDialogOpacityEdit {
 public:
  FontDialogOpacityEdit() = default;
  ~FontDialogOpacityEdit();
  FontDialogOpacityEdit(const FontDialogOpacityEdit&) = delete;
  FontDialogOpacityEdit& operator=(const FontDialogOpacityEdit&) = delete;

  [[nodiscard]] bool Create(HWND parent, int control_id, int left, int top, int width, int height);
  HWND hwnd() const { return edit_; }
  HWND UpDown() const { return updown_; }

  float Value() const { return static_cast<float>(tenths_) / 10.0f; }
  void SetValue(float opacity);

  // True when the notification was this box's up-down (it is answered then).
  bool OnNotify(const NMHDR& header, LRESULT* result);

  // Raised after the value changed by typing or by the arrows.
  std::function<void()> on_change;

 private:
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self) noexcept;
  LRESULT HandleEditMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Commit();
  void StepTo(int tenths);
  void ShowValue();

  HWND edit_ = nullptr;  // both destroyed with the dialog
  HWND updown_ = nullptr;
  int tenths_ = 8;
};

}  // namespace nimbril::dialogs
