#pragma once
// TMardoSpinEdit: the system's numeric edit with an up-down control, which treats
// Enter as leaving the field: the value is committed (limited to the range) and
// on_exit runs, exactly as when the focus moves on.
#include <windows.h>

#include <functional>

#include "base/handles_win.h"

namespace nimbril::dialogs {

class TMardoSpinEdit {
 public:
  TMardoSpinEdit() = default;
  ~TMardoSpinEdit();
  TMardoSpinEdit(const TMardoSpinEdit&) = delete;
  TMardoSpinEdit& operator=(const TMardoSpinEdit&) = delete;

  // Makes the edit and its up-down as children of `parent`; the rectangle holds both.
  [[nodiscard]] bool Create(HWND parent, int left, int top, int width, int height, int control_id = 0);
  HWND hwnd() const { return edit_.get(); }
  HWND UpDown() const { return updown_.get(); }

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  // A reversed range is put in order; the value is kept inside it.
  void SetRange(int min_value, int max_value);
  // The value as last committed.
  int Value() const { return value_; }
  void SetValue(int value);

  // Raised with this spin edit when the focus leaves it or Enter is pressed in it.
  std::function<void(TMardoSpinEdit& sender)> on_exit;

 private:
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR self) noexcept;
  LRESULT HandleEditMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Reads the text into the value, limited to the range; text that is no number
  // gives the last value back.
  void CommitValue();
  void RaiseExit();
  void ShowValue();

  UniqueWindow edit_;
  UniqueWindow updown_;
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
};

}  // namespace nimbril::dialogs
