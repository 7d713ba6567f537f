/*
 * Couples an edit with an up-down and holds the opacity as whole tenths, so repeated steps gather
 * no rounding error. Typed text goes through Commit and arrow steps through OnNotify; both end in
 * StepTo, which limits the value, rewrites the text and raises on_change if it differs. SetValue
 * stores and shows a value without raising on_change. The edit is subclassed to catch Enter and
 * the loss of focus.
 */
#include "dialogs/font_dialog_opacity_edit_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "base/callback_guard.h"
#include "dialogs/font_dialog_rules.h"
#include "dialogs/window_text_win.h"

namespace nimbril::dialogs {
namespace {

// Windows finds a subclass by procedure and id together, so setting and removing it must use the
// same id.
constexpr UINT_PTR kSubclassId = 0x4F504531;
constexpr int kUpDownWidth = 17;
// The range in tenths: 1 is 0.1 and 10 is 1.0.
constexpr int kMinTenths = 1;
constexpr int kMaxTenths = 10;

}  // namespace

FontDialogOpacityEdit::~FontDialogOpacityEdit() {
  // Skipped when the window went first, since EditProc clears edit_ then. Otherwise the live edit
  // would keep calling with a dangling pointer.
  if (edit_) RemoveWindowSubclass(edit_, &FontDialogOpacityEdit::EditProc, kSubclassId);
}

bool FontDialogOpacityEdit::Create(HWND parent, int control_id, int left, int top, int width, int height) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, left,
                          top, std::max(width - kUpDownWidth, 1), height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), instance, nullptr);
  if (!edit_) return false;
  // Without UDS_SETBUDDYINT the up-down does not write into the edit; it would put whole numbers
  // there, while ShowValue writes "0.8" for 8.
  updown_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0,
                            0, parent, nullptr, instance, nullptr);
  if (!updown_) return false;
  SendMessageW(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  SendMessageW(updown_, UDM_SETRANGE32, kMinTenths, kMaxTenths);
  if (!SetWindowSubclass(edit_, &FontDialogOpacityEdit::EditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  ShowValue();
  return true;
}

void FontDialogOpacityEdit::SetValue(float opacity) {
  // Rounded, not cut off, because a float such as 0.7 times 10 may land just below 7. A value that
  // is not finite keeps the current one.
  tenths_ = static_cast<int>(std::lround(ClampOpacity(opacity, Value()) * 10.0f));
  ShowValue();
}

void FontDialogOpacityEdit::ShowValue() {
  if (!edit_) return;
  wchar_t text[16];
  std::swprintf(text, 16, L"%d.%d", tenths_ / 10, tenths_ % 10);
  SetWindowTextW(edit_, text);
  if (updown_) SendMessageW(updown_, UDM_SETPOS32, 0, tenths_);
}

void FontDialogOpacityEdit::StepTo(int tenths) {
  const int before = tenths_;
  tenths_ = std::clamp(tenths, kMinTenths, kMaxTenths);
  ShowValue();
  // Raised only on a real change: Enter followed by leaving the box commits twice but reports
  // once.
  if (tenths_ != before && on_change) on_change();
}

void FontDialogOpacityEdit::Commit() {
  const std::wstring text = WindowText(edit_);
  wchar_t* end = nullptr;
  const double typed = std::wcstod(text.c_str(), &end);
  // No leading number, or an infinite or NaN one, restores the last value. Trailing text is
  // ignored, so "0.25x" reads as 0.25, which is 2.5 tenths and becomes 0.3.
  if (end == text.c_str() || !std::isfinite(typed)) {
    ShowValue();
    return;
  }
  StepTo(static_cast<int>(std::lround(ClampOpacity(static_cast<float>(typed), Value()) * 10.0f)));
}

bool FontDialogOpacityEdit::OnNotify(const NMHDR& header, LRESULT* result) {
  if (!updown_ || header.hwndFrom != updown_ || header.code != UDN_DELTAPOS) return false;
  // Allowed because NMUPDOWN begins with its NMHDR and the code was checked above.
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  StepTo(tenths_ + change.iDelta);
  *result = 1;  // the up-down keeps no position of its own
  return true;
}

LRESULT CALLBACK FontDialogOpacityEdit::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                                 DWORD_PTR self) noexcept {
  auto* box = reinterpret_cast<FontDialogOpacityEdit*>(self);
  // The last message the edit gets. Clearing the handles here keeps a box that outlives the dialog
  // from using dead windows.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &FontDialogOpacityEdit::EditProc, kSubclassId);
    if (box) box->edit_ = box->updown_ = nullptr;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  if (!box) return DefSubclassProc(hwnd, msg, wp, lp);
  return GuardCallback([&] { return box->HandleEditMessage(hwnd, msg, wp, lp); }, static_cast<LRESULT>(0));
}

LRESULT FontDialogOpacityEdit::HandleEditMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        Commit();
        return 0;
      }
      return DefSubclassProc(hwnd, msg, wp, lp);
    case WM_CHAR:
      // The Enter press also arrives as a character, which a single-line edit would answer with a
      // beep.
      if (wp == L'\r') return 0;
      return DefSubclassProc(hwnd, msg, wp, lp);
    case WM_KILLFOCUS: {
      // The edit finishes losing the focus before Commit rewrites its text and may call on_change.
      const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
      Commit();
      return result;
    }
    case WM_GETDLGCODE:
      // Asks the dialog manager for the Enter key, which would otherwise press the default button
      // and never reach WM_KEYDOWN here.
      if (lp && reinterpret_cast<const MSG*>(lp)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(lp)->wParam == VK_RETURN) {
        return DefSubclassProc(hwnd, msg, wp, lp) | DLGC_WANTMESSAGE;
      }
      return DefSubclassProc(hwnd, msg, wp, lp);
    default:
      return DefSubclassProc(hwnd, msg, wp, lp);
  }
}

}  // namespace nimbril::dialogs
