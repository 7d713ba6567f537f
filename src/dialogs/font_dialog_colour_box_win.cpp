/*
 * Fills an owner-drawn drop-down with named colours and keeps the chosen value in color_. Each
 * entry carries its colour as item data, and selecting, reading back and drawing all go by that
 * data instead of the translated text. Entries 0 to 15 are the standard colours, an optional extra
 * entry follows at 16, and "Custom..." comes last. Create has to run before OnSelectionChanged or
 * Draw, while Select may come earlier and is then caught up on.
 */
#include "dialogs/font_dialog_colour_box_win.h"

#include <commdlg.h>

#include <array>
#include <string>

#include "app/language.h"
#include "app/launcher_settings.h"
#include "base/handles_win.h"

namespace nimbril::dialogs {
namespace {

struct NamedColour {
  const wchar_t* name;
  COLORREF value;
};

constexpr std::array<NamedColour, 16> kStandardColours = {{
    {L"Black", RGB(0, 0, 0)},         {L"Maroon", RGB(128, 0, 0)},    {L"Green", RGB(0, 128, 0)},
    {L"Olive", RGB(128, 128, 0)},     {L"Navy", RGB(0, 0, 128)},      {L"Purple", RGB(128, 0, 128)},
    {L"Teal", RGB(0, 128, 128)},      {L"Gray", RGB(128, 128, 128)},  {L"Silver", RGB(192, 192, 192)},
    {L"Red", RGB(255, 0, 0)},         {L"Lime", RGB(0, 255, 0)},      {L"Yellow", RGB(255, 255, 0)},
    {L"Blue", RGB(0, 0, 255)},        {L"Fuchsia", RGB(255, 0, 255)}, {L"Aqua", RGB(0, 255, 255)},
    {L"White", RGB(255, 255, 255)},
}};

// Item data of the "Custom..." entry: no colour value uses it (system colours
// have the high bit set and a small index).
constexpr LPARAM kChooseEntry = 0x7F000001;
constexpr int kSwatchWidth = 24;

// The chooser's sixteen custom colours, shared by every box during the run.
COLORREF g_custom_colours[16] = {};

std::wstring EntryText(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length < 0) return {};
  // The reported length leaves out the terminator, but CB_GETLBTEXT writes one, hence the extra
  // character. The resize below cuts it off again; an error gives an empty text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace

COLORREF ShownColour(int color) {
  // A system colour is looked up at each call, so it follows the current theme; other values keep
  // their low 24 bits, the red, green and blue of a COLORREF.
  if (const std::optional<int> index = SystemColorIndex(color)) return GetSysColor(*index);
  return static_cast<COLORREF>(color) & 0xFFFFFF;
}

bool FontDialogColourBox::Create(HWND parent, int control_id, int left, int top, int width) {
  // CBS_HASSTRINGS makes the combo keep the texts although it is owner-drawn, which lets Draw read
  // them back through EntryText. The height of 300 includes the dropped list.
  combo_ = CreateWindowExW(0, L"COMBOBOX", L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                               CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           left, top, width, 300, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)),
                           GetModuleHandleW(nullptr), nullptr);
  if (!combo_) return false;
  for (const NamedColour& c : kStandardColours) {
    const LRESULT at = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Translate(c.name).c_str()));
    SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.value));
  }
  const LRESULT at = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Translate(L"Custom...").c_str()));
  SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(at), kChooseEntry);
  // Shows the colour a Select before Create left in color_, or black (0) when there was none.
  Select(color_);
  return true;
}

int FontDialogColourBox::EntryOf(int color) const {
  const int count = static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT data = SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    // The "Custom..." marker is skipped, as it is no colour. Narrowing to int gives a system
    // colour back its negative stored value, whatever the width of the item data.
    if (data != kChooseEntry && static_cast<int>(data) == color) return i;
  }
  return -1;
}

void FontDialogColourBox::SetExtraEntry(int color) {
  // The extra entry sits after the standard colours, before "Custom...".
  const int extra = static_cast<int>(kStandardColours.size());
  const int count = static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0));
  // Without an extra entry there are 16 + 1 = 17 items. With one there are 18, and the old one at
  // index 16 goes first, so there is at most one.
  if (count > extra + 1) SendMessageW(combo_, CB_DELETESTRING, static_cast<WPARAM>(extra), 0);
  const std::wstring caption = Translate(SystemColorIndex(color) ? L"System" : L"Custom");
  SendMessageW(combo_, CB_INSERTSTRING, static_cast<WPARAM>(extra), reinterpret_cast<LPARAM>(caption.c_str()));
  SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(extra), static_cast<LPARAM>(color));
}

void FontDialogColourBox::Select(int color) {
  color_ = color;
  if (!combo_) return;
  int entry = EntryOf(color);
  // A colour not in the list replaces the extra entry, and the second search then finds it at
  // index 16. Since standard colours are searched too, 0x0000FF selects "Red" and adds nothing.
  if (entry < 0) {
    SetExtraEntry(color);
    entry = EntryOf(color);
  }
  SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

bool FontDialogColourBox::OnSelectionChanged() {
  const LRESULT selected = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return false;
  const LRESULT data = SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
  const int before = color_;
  if (data != kChooseEntry) {
    color_ = static_cast<int>(data);
    return color_ != before;
  }
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = GetParent(combo_);
  // The chooser knows plain colours only, so a system colour opens as its present shade. Accepting
  // it stores that fixed shade, which counts as a change.
  choose.rgbResult = ShownColour(color_);
  choose.lpCustColors = g_custom_colours;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&choose)) {
    // The combo already stands on "Custom...", so the old entry has to be selected again.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not lead back here.
    Select(before);  // back to the colour it had
    return false;
  }
  Select(static_cast<int>(choose.rgbResult & 0xFFFFFF));
  return color_ != before;
}

void FontDialogColourBox::Draw(const DRAWITEMSTRUCT& item) const {
  // An item number of -1 means there is no item to draw, as in a combo with no selection.
  if (item.itemID == static_cast<UINT>(-1)) return;
  HDC dc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int back_index = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  FillRect(dc, &item.rcItem, GetSysColorBrush(back_index));
  const int text_index = selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  SetTextColor(dc, GetSysColor(text_index));
  SetBkMode(dc, TRANSPARENT);
  RECT text_rect = item.rcItem;
  text_rect.left += 3;
  // Colour entries get a framed swatch and their text starts at 2 + 24 + 4 = 30 pixels from the
  // left; "Custom..." has no swatch and starts at 3.
  if (item.itemData != static_cast<ULONG_PTR>(kChooseEntry)) {
    RECT swatch{item.rcItem.left + 2, item.rcItem.top + 2, item.rcItem.left + 2 + kSwatchWidth, item.rcItem.bottom - 2};
    UniqueBrush fill(CreateSolidBrush(ShownColour(static_cast<int>(item.itemData))));
    FillRect(dc, &swatch, fill.get());
    FrameRect(dc, &swatch, GetSysColorBrush(COLOR_WINDOWTEXT));
    text_rect.left = swatch.right + 4;
  }
  const std::wstring text = EntryText(combo_, static_cast<int>(item.itemID));
  // DT_NOPREFIX draws an ampersand in a translated name as it is.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace nimbril::dialogs
