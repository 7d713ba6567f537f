/*
 * Pairs a system edit with an up-down control and keeps one committed value beside them. The edit
 * is subclassed, and its messages go from EditProc to HandleEditMessage; losing the focus, or
 * Enter when on_exit is set, leads to RaiseExit, which commits the text and then calls the
 * handler. Typing and the arrows change the text alone, so Value() stays at the last commit until
 * then. SetRange and SetValue clamp the value, and ShowValue writes it back to both controls.
 */
#include "dialogs/mardo_spin_edit_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>

#include "base/callback_guard.h"
#include "dialogs/window_text_win.h"

namespace nimbril::dialogs {
namespace {

constexpr UINT_PTR kSubclassId = 0x4D534531;  // one subclass per edit
constexpr int kUpDownWidth = 17;

bool InitUpDownClass() {
  // The class is registered on the first call and the result kept, a failure included.
  static const bool ready = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  return ready;
}

}  // namespace

TMardoSpinEdit::~TMardoSpinEdit() {
  // The subclass carries a bare pointer to this object, so it comes off before the members destroy
  // the windows. After WM_NCDESTROY the handle is already empty and nothing is left to remove.
  if (edit_) RemoveWindowSubclass(edit_.get(), &TMardoSpinEdit::EditProc, kSubclassId);
}

bool TMardoSpinEdit::Create(HWND parent, int left, int top, int width, int height, int control_id) {
  // A second Create on a live control is refused, which keeps the existing windows.
  if (edit_ || !parent || !InitUpDownClass()) return false;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const int edit_width = std::max(width - kUpDownWidth, 1);
  edit_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                              left, top, edit_width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), instance, nullptr));
  if (!edit_) return false;
  SendMessageW(edit_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // The rectangle is empty because the up-down places itself at the right edge of its buddy once
  // UDM_SETBUDDY is sent.
  updown_.reset(CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS |
                                    UDS_NOTHOUSANDS,
                                0, 0, 0, 0, parent, nullptr, instance, nullptr));
  if (!updown_ || !SetWindowSubclass(edit_.get(), &TMardoSpinEdit::EditProc, kSubclassId,
                                     reinterpret_cast<DWORD_PTR>(this))) {
    // A half-made control is taken down whole, so a failed Create leaves both handles empty and
    // may be tried again.
    updown_.reset();
    edit_.reset();
    return false;
  }
  SendMessageW(updown_.get(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_.get()), 0);
  // A range or value set before Create was merely stored; this hands it to the new windows.
  SetRange(min_, max_);
  ShowValue();
  return true;
}

void TMardoSpinEdit::SetRange(int min_value, int max_value) {
  // Put in order first, as std::clamp needs min no greater than max. SetRange(10, 1) gives 1 to
  // 10, and a value of 0 then becomes 1.
  min_ = std::min(min_value, max_value);
  max_ = std::max(min_value, max_value);
  if (updown_) SendMessageW(updown_.get(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
  SetValue(value_);
}

void TMardoSpinEdit::SetValue(int value) {
  value_ = std::clamp(value, min_, max_);
  ShowValue();
}

void TMardoSpinEdit::ShowValue() {
  if (!edit_) return;
  SetWindowTextW(edit_.get(), std::to_wstring(value_).c_str());
  if (updown_) SendMessageW(updown_.get(), UDM_SETPOS32, 0, static_cast<LPARAM>(value_));
}

void TMardoSpinEdit::CommitValue() {
  const std::wstring text = WindowText(edit_.get());
  wchar_t* end = nullptr;
  // wcstoll sets errno on overflow but does not clear it on success, so an old error would look
  // like a new one.
  errno = 0;
  const long long parsed = std::wcstoll(text.c_str(), &end, 10);
  // Reading stops at the first character that is no digit: "12abc" gives 12, while "abc" moves
  // nothing and keeps the last value. A number too long for long long also keeps it.
  const bool number = end != text.c_str() && errno == 0;
  if (number) {
    // Clamped while still a long long, so the cast to int cannot overflow. With the range 0 to
    // 100, "250" commits 100.
    value_ = static_cast<int>(std::clamp<long long>(parsed, min_, max_));
  }
  ShowValue();
}

void TMardoSpinEdit::RaiseExit() {
  // Committed first, so the handler reads the new Value() and the edit already shows the limited
  // number.
  CommitValue();
  if (on_exit) on_exit(*this);
}

LRESULT CALLBACK TMardoSpinEdit::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                          DWORD_PTR self) noexcept {
  auto* edit = reinterpret_cast<TMardoSpinEdit*>(self);
  if (msg == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets, so this is the final chance to take the
    // subclass off.
    RemoveWindowSubclass(hwnd, &TMardoSpinEdit::EditProc, kSubclassId);
    // Gone with the parent: the handles must not be destroyed a second time.
    if (edit) {
      (void)edit->edit_.release();
      (void)edit->updown_.release();
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  if (!edit) return DefSubclassProc(hwnd, msg, wp, lp);
  // An exception from on_exit must not leave this noexcept callback, which would end the program;
  // 0 is the result handed over for that case.
  return GuardCallback([&] { return edit->HandleEditMessage(hwnd, msg, wp, lp); },
                       static_cast<LRESULT>(0));
}

LRESULT TMardoSpinEdit::HandleEditMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN: {
      // The edit deals with the key first, so the text that is committed is the one it ends up
      // with.
      const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
      if (wp == VK_RETURN && on_exit) RaiseExit();
      return result;
    }
    case WM_CHAR:
      // Enter was taken as a key; as a character the edit would only beep.
      if (wp == L'\r') return 0;
      return DefSubclassProc(hwnd, msg, wp, lp);
    case WM_KILLFOCUS: {
      // The edit finishes its own focus handling before the handler runs and possibly changes
      // things.
      const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
      RaiseExit();
      return result;
    }
    case WM_GETDLGCODE:
      // Enter belongs to the field even inside a dialog.
      return DefSubclassProc(hwnd, msg, wp, lp) | DLGC_WANTALLKEYS;
    default:
      return DefSubclassProc(hwnd, msg, wp, lp);
  }
}

}  // namespace nimbril::dialogs
