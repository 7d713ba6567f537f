/*
 * Joins a system edit and an up-down control into one box. Create has to succeed before the text
 * calls are of use, and it makes the edit first because the arrows are then attached to it as
 * their buddy.
 */
#include "dialogs/options_number_box_win.h"

#include <commctrl.h>

#include <algorithm>

#include "dialogs/window_text_win.h"

namespace nimbril::dialogs {
namespace {
constexpr int kArrowsWidth = 17;
}  // namespace

bool OptionsNumberBox::Create(HWND parent, int id, int left, int top, int width, int height) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, left,
                          top, std::max(width - kArrowsWidth, 1), height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!edit_) return false;
  // No buddy integer: the arrows only report their steps, the dialog sets the text.
  updown_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS |
                                UDS_NOTHOUSANDS,
                            0, 0, 0, 0, parent, nullptr, instance, nullptr);
  if (!updown_) return false;
  SendMessageW(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  // Low end first, so the up arrow counts up; the control's default range, 100 to 0, runs the
  // other way.
  SendMessageW(updown_, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
  return true;
}

std::wstring OptionsNumberBox::Text() const { return WindowText(edit_); }

void OptionsNumberBox::SetText(const std::wstring& text) {
  // Setting equal text again would still raise EN_CHANGE and put the caret back at the start.
  if (WindowText(edit_) != text) SetWindowTextW(edit_, text.c_str());
}

}  // namespace nimbril::dialogs
