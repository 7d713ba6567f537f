#pragma once
// The one message box through which the program informs and asks the user: modal,
// top-most, captioned with the translated application title. Callers translate the
// message; only kMessageBoxOk counts as consent.
#include <string_view>

namespace nimbril {

enum MessageBoxKind : int {
  kMessageInfo = 0,            // information, OK
  kMessageError = 1,           // error, OK
  kMessageConfirm = 2,         // question, OK and Cancel, OK by default
  kMessageYesNoCancel = 3,     // question, Yes, No and Cancel, Cancel by default
  kMessageConfirmCaution = 4,  // question, OK and Cancel, Cancel by default
};

// The system's button codes.
inline constexpr int kMessageBoxOk = 1;
inline constexpr int kMessageBoxCancel = 2;
inline constexpr int kMessageBoxYes = 6;
inline constexpr int kMessageBoxNo = 7;

// Shows the box and returns the button pressed; any other kind shows nothing and
// returns 0, as does a box that cannot be shown. Callable from any thread.
int ShowMessageBox(std::wstring_view text, int kind);

}  // namespace nimbril
