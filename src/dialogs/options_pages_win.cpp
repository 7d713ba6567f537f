/*
 * Builds the tabbed pages of the options dialog from kControlTable and finds their controls again
 * by id. Create makes the tab control, then the pages, then one control per table entry through
 * CreateControl, which fills controls_ and boxes_; the lookups search those lists afterwards.
 * PageProc sits between the controls and the dialog and hands their notifications up. Pages start
 * hidden, so ShowPage has to follow Create, and SetTitleFont comes after it too, because Create
 * gives the dialog font to the title as well.
 */
#include "dialogs/options_pages_win.h"

#include <commctrl.h>

#include <algorithm>

#include "base/window_class_win.h"
#include "dialogs/dialog_font_win.h"

namespace nimbril::dialogs {
namespace {

using K = OptionsControlKind;

constexpr wchar_t kPageClass[] = L"NimbrilOptionsPage";
// Check boxes are 20 high, so stacked lines keep a gap of 4; the third line of a list that starts
// at 10 lies at 10 + 2 * 24 = 58.
constexpr int kRow = 24;      // one check box line
constexpr int kLabelX = 24;   // a row inside a group box
// Positions count from the page's own corner. A slider here ends at 215 + 230 = 445, 7 short of
// the number box at 452.
constexpr int kSliderX = 215;
constexpr int kSliderW = 230;
constexpr int kBoxX = 452;
// 452 + 70 = 522, the same right edge as the group boxes, which start at 10 and are 512 wide.
constexpr int kBoxW = 70;

// Tab order is table order: a label comes just before the control it names.
constexpr OptionsControlEntry kControlTable[] = {
    // General
    {kChbAutorun, 0, K::CheckBox, L"chbAutorun", L"Auto run when Windows starts", 10, 10, 510, 20},
    {kHudCheckBox2, 0, K::CheckBox, L"HudCheckBox2", L"Enabled Desk Mode", 10, 10 + kRow, 510, 20},
    {kHudCheckBox1, 0, K::CheckBox, L"HudCheckBox1", L"Enabled Full Screen (When not DeskMode)", 10, 10 + 2 * kRow, 510, 20},
    {kHudCheckBox3, 0, K::CheckBox, L"HudCheckBox3", L"Enabled Max Memory Mode", 10, 10 + 3 * kRow, 510, 20},
    {kHudCheckBox17, 0, K::CheckBox, L"HudCheckBox17", L"DoubleClick Desktop to Show/Hide Nimbril", 10, 10 + 4 * kRow, 510, 20},
    {kHudCheckBox5, 0, K::CheckBox, L"HudCheckBox5", L"Allow mouse to Drag&Drop to move the icon", 10, 10 + 5 * kRow, 510, 20},
    {kHudCheckBox13, 0, K::CheckBox, L"HudCheckBox13", L"Auto Check New Version", 10, 10 + 6 * kRow, 510, 20},
    {kLblLanguage, 0, K::Label, L"", L"Choose Language", 10, 197, 190, 18},
    {kCombLang, 0, K::DropList, L"combLang", L"", 215, 193, 220, 200},
    {kGrpFadeIn, 0, K::Group, L"", L"FadeIn Animation Style", 10, 234, 512, 58},
    {kHudRadioButton1, 0, K::Radio, L"HudRadioButton1", L"None", kLabelX, 258, 130, 20, true},
    {kHudRadioButton2, 0, K::Radio, L"HudRadioButton2", L"Quick", 164, 258, 130, 20},
    {kHudRadioButton3, 0, K::Radio, L"HudRadioButton3", L"Smooth (Need Aero)", 304, 258, 210, 20},
    // Layout
    {kHudCheckBox23, 1, K::CheckBox, L"HudCheckBox23", L"Auto Arrange Icons By App Usage", 10, 8, 510, 20},
    {kHudCheckBox6, 1, K::CheckBox, L"HudCheckBox6", L"Auto Arrange Icons", 10, 8, 510, 20, false, true},
    {kGrpIconSize, 1, K::Group, L"", L"Icon Size", 10, 34, 512, 86},
    {kHudRadioButton4, 1, K::Radio, L"HudRadioButton4", L"Large Icon", kLabelX, 56, 118, 20, true},
    {kHudRadioButton5, 1, K::Radio, L"HudRadioButton5", L"Medium Icon", 144, 56, 118, 20},
    {kHudRadioButton6, 1, K::Radio, L"HudRadioButton6", L"Small Icon", 264, 56, 118, 20},
    {kHudRadioButton7, 1, K::Radio, L"HudRadioButton7", L"Custom Icon Size", 384, 56, 134, 20},
    {kHudTrackBar1, 1, K::Slider, L"HudTrackBar1", L"", kLabelX, 84, kBoxX - kLabelX - 8, 26},
    {kEdtSize, 1, K::NumberBox, L"edtSize", L"", kBoxX, 86, kBoxW, 22},
    {kGrpNumbers, 1, K::Group, L"", L"Numbers", 10, 126, 512, 132},
    {kLblPerRow, 1, K::Label, L"", L"Icon number per row", kLabelX, 148, 185, 18},
    {kHudTrackBar2, 1, K::Slider, L"HudTrackBar2", L"", kSliderX, 144, kSliderW, 26},
    {kHudNumberBox1, 1, K::NumberBox, L"HudNumberBox1", L"", kBoxX, 146, kBoxW, 22},
    {kLblRows, 1, K::Label, L"", L"Rows number per page", kLabelX, 176, 185, 18},
    {kHudTrackBar3, 1, K::Slider, L"HudTrackBar3", L"", kSliderX, 172, kSliderW, 26},
    {kHudNumberBox2, 1, K::NumberBox, L"HudNumberBox2", L"", kBoxX, 174, kBoxW, 22},
    {kLblRowDistance, 1, K::Label, L"", L"Distance between every row", kLabelX, 204, 185, 18},
    {kHudTrackBar6, 1, K::Slider, L"HudTrackBar6", L"", kSliderX, 200, kSliderW, 26},
    {kHudNumberBox5, 1, K::NumberBox, L"HudNumberBox5", L"", kBoxX, 202, kBoxW, 22},
    {kBtApplyAlign, 1, K::Button, L"btApplyAlign", L"Apply", kBoxX, 228, kBoxW, 22},
    {kGrpMargins, 1, K::Group, L"", L"Margins", 10, 264, 512, 84},
    {kLblHorz, 1, K::Label, L"", L"Horz", kLabelX, 286, 185, 18},
    {kHudTrackBar4, 1, K::Slider, L"HudTrackBar4", L"", kSliderX, 282, kSliderW, 26},
    {kHudNumberBox3, 1, K::NumberBox, L"HudNumberBox3", L"", kBoxX, 284, kBoxW, 22},
    {kLblTop, 1, K::Label, L"", L"Top", kLabelX, 314, 185, 18},
    {kHudTrackBar5, 1, K::Slider, L"HudTrackBar5", L"", kSliderX, 310, kSliderW, 26},
    {kHudNumberBox4, 1, K::NumberBox, L"HudNumberBox4", L"", kBoxX, 312, kBoxW, 22},
    {kLblIndicator, 1, K::Label, L"", L"PageIndicator Bottom Offset", 10, 362, 199, 18},
    {kHudTrackBar8, 1, K::Slider, L"HudTrackBar8", L"", kSliderX, 358, kSliderW, 26},
    {kHudNumberBox7, 1, K::NumberBox, L"HudNumberBox7", L"", kBoxX, 360, kBoxW, 22},
    // Activation
    {kLblHotKey, 2, K::Label, L"", L"Hot Key", 10, 10, 300, 18},
    {kHudCheckBox8, 2, K::CheckBox, L"HudCheckBox8", L"F12 key", 24, 32, 490, 20},
    {kHudCheckBox9, 2, K::CheckBox, L"HudCheckBox9", L"DoubleClick Ctrl key", 24, 32 + kRow, 490, 20},
    {kHudCheckBox10, 2, K::CheckBox, L"HudCheckBox10", L"DoubleClick Alt key", 24, 32 + 2 * kRow, 490, 20},
    {kHudCheckBox14, 2, K::CheckBox, L"HudCheckBox14", L"Custom Hotkey", 24, 32 + 3 * kRow, 180, 20},
    {kHotKey1, 2, K::HotKey, L"HotKey1", L"", 215, 32 + 3 * kRow - 1, 220, 22},
    {kLblHotMouse, 2, K::Label, L"", L"Hot Mouse Button", 10, 150, 200, 18},
    {kCombHotkeyMouse, 2, K::DropList, L"combHotkeyMouse", L"", 215, 146, 300, 200},
    {kLblHotCorner, 2, K::Label, L"", L"Hot Screen Corner", 10, 186, 200, 18},
    {kCombMouseOnCorner, 2, K::DropList, L"combMouseOnCorner", L"", 215, 182, 300, 200},
    {kHudCheckBox7, 2, K::CheckBox, L"HudCheckBox7", L"Do not activation when a fullscreen app is running", 10, 222, 510, 20},
    // Appearance
    {kGrpCaption, 3, K::Group, L"", L"Shortcut Caption", 10, 6, 512, 104},
    {kHudCheckBox11, 3, K::CheckBox, L"HudCheckBox11", L"Show Shortcut Caption", kLabelX, 28, 260, 20},
    {kHudCheckBox20, 3, K::CheckBox, L"HudCheckBox20", L"Shortcut Caption Two Lines to View", kLabelX, 28 + kRow, 260, 20},
    {kHudCheckBox21, 3, K::CheckBox, L"HudCheckBox21", L"Show Caption When MouseEnter", kLabelX, 28 + 2 * kRow, 260, 20},
    {kLblCaptionFont, 3, K::Label, L"", L"Shortcut Caption Font and Size", 296, 30, 220, 18},
    {kHudButton1, 3, K::Button, L"HudButton1", L"Select...", 296, 52, 110, 24},
    {kGrpBackground, 3, K::Group, L"", L"Background", 10, 118, 512, 154},
    {kHudCheckBox4, 3, K::CheckBox, L"HudCheckBox4", L"Enabled Background Blur", kLabelX, 140, 300, 20},
    {kLblBlur, 3, K::Label, L"", L"Blur Radius", kLabelX, 172, 120, 18},
    {kHudTrackBar7, 3, K::Slider, L"HudTrackBar7", L"", 150, 168, kBoxX - 158, 26},
    {kHudNumberBox6, 3, K::NumberBox, L"HudNumberBox6", L"", kBoxX, 170, kBoxW, 22},
    {kHudCheckBox12, 3, K::CheckBox, L"HudCheckBox12", L"Custom Background Picture", kLabelX, 204, 300, 20},
    {kHudTextBox1, 3, K::Edit, L"HudTextBox1", L"", kLabelX, 234, 372, 22},
    {kHudButton2, 3, K::Button, L"HudButton2", L"Select...", 404, 233, 106, 24},
    {kHudCheckBox16, 3, K::CheckBox, L"HudCheckBox16", L"Icon Cursor uses HandPoint", 10, 284, 510, 20},
    {kHudCheckBox22, 3, K::CheckBox, L"HudCheckBox22", L"Enabled Scale Animation Effects When Mouse Click Icon", 10, 284 + kRow, 510, 20},
    // Others
    {kHudButton3, 4, K::Button, L"HudButton3", L"Add Desktop RightClick MenuItem", 10, 10, 252, 26},
    {kHudButton4, 4, K::Button, L"HudButton4", L"Delete Desktop RightClick MenuItem", 270, 10, 252, 26},
    {kHudButton5, 4, K::Button, L"HudButton5", L"Add \"Send To\" RightClick MenuItem", 10, 42, 252, 26},
    {kHudButton6, 4, K::Button, L"HudButton6", L"Delete \"Send To\" RightClick MenuItem", 270, 42, 252, 26},
    {kHudCheckBox15, 4, K::CheckBox, L"HudCheckBox15", L"Auto Close up Folder After Launched Shortcut", 10, 86, 510, 20},
    {kHudCheckBox18, 4, K::CheckBox, L"HudCheckBox18", L"Show Confirm Dialog When Delete Shortcut", 10, 86 + kRow, 510, 20},
    {kHudCheckBox19, 4, K::CheckBox, L"HudCheckBox19", L"Hide Tray Icon", 10, 86 + 2 * kRow, 510, 20},
    {kLblScreen, 4, K::Label, L"", L"Multi-Screen Select", 10, 170, 200, 18},
    {kHudStringComboBox1, 4, K::DropList, L"HudStringComboBox1", L"", 215, 166, 220, 200},
    // About
    {kTkxText1, 5, K::Title, L"TkxText1", L"", 0, 40, 542, 70},
    {kHudLabel10, 5, K::Link, L"HudLabel10", L"", 10, 130, 522, 120},
    {kHudMemo1, 5, K::Memo, L"HudMemo1", L"", 10, 260, 522, 100, false, true},
};

// The numbers in the names do not match up: kHudTrackBar6 belongs to kHudNumberBox5 and
// kHudTrackBar8 to kHudNumberBox7. Go through PairOfSlider and PairOfBox instead of deriving one
// id from the other.
constexpr SliderPair kPairs[] = {
    {kHudTrackBar1, kEdtSize},       {kHudTrackBar2, kHudNumberBox1}, {kHudTrackBar3, kHudNumberBox2},
    {kHudTrackBar6, kHudNumberBox5}, {kHudTrackBar4, kHudNumberBox3}, {kHudTrackBar5, kHudNumberBox4},
    {kHudTrackBar8, kHudNumberBox7}, {kHudTrackBar7, kHudNumberBox6},
};

// A page passes what its controls report on to the dialog, which decides.
LRESULT CALLBACK PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  // Controls report to their direct parent, which is the page, so without this the dialog would
  // hear nothing from them. The parameters go up unchanged, as the dialog needs the sender in
  // them, and the answer comes back down, since some notifications act on it: a nonzero reply to
  // UDN_DELTAPOS stops the arrows' own step.
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return SendMessageW(GetParent(page), msg, wp, lp);
    default:
      return DefWindowProcW(page, msg, wp, lp);
  }
}

bool InitControlClasses() {
  // Runs once per process and keeps its result, so a failure is remembered too and later calls
  // return false without another try.
  static const bool ready = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  return ready;
}

// What CreateWindowExW needs for one kind of control; CreateControl adds WS_CHILD and the
// visibility.
struct Made {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

// WS_GROUP marks where a radio group starts and where it ends. kHudRadioButton4 has group_start
// and opens a group, the three radio buttons after it carry no WS_GROUP and join it, and the
// slider that follows closes it with its own. A new control placed right after radio buttons needs
// WS_GROUP, or it falls into their group.
Made WindowOf(const OptionsControlEntry& entry) {
  switch (entry.kind) {
    case K::CheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    // The first button of a group gets the tab stop; the arrow keys move among the rest.
    case K::Radio: return {L"BUTTON", BS_AUTORADIOBUTTON | (entry.group_start ? WS_GROUP | WS_TABSTOP : 0), 0};
    case K::Group: return {L"BUTTON", BS_GROUPBOX | WS_GROUP, 0};
    case K::Label: return {L"STATIC", SS_LEFT | WS_GROUP, 0};
    case K::Button: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | WS_GROUP, 0};
    // For a drop-down list the table's height includes the opened list, hence 200 for a control
    // that looks one line high when closed.
    case K::DropList: return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_GROUP, 0};
    case K::Slider: return {TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_NOTICKS | WS_GROUP, 0};
    case K::HotKey: return {HOTKEY_CLASSW, WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
    case K::Edit: return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, WS_EX_CLIENTEDGE};
    case K::Title: return {L"STATIC", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0};
    // A static control reports clicks only with SS_NOTIFY; they then arrive as WM_COMMAND like
    // those of a button.
    case K::Link: return {L"STATIC", SS_CENTER | SS_NOTIFY | SS_NOPREFIX, 0};
    case K::Memo: return {L"EDIT", ES_MULTILINE | ES_READONLY | WS_VSCROLL, WS_EX_CLIENTEDGE};
    // CreateControl handles number boxes before it calls this, as they consist of two windows.
    case K::NumberBox: break;
  }
  return {L"STATIC", 0, 0};
}

// Callback for EnumChildWindows; TRUE keeps the enumeration going.
BOOL CALLBACK SetFont(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

}  // namespace

std::span<const OptionsControlEntry> OptionsControlTable() { return kControlTable; }

// The result points into the constant table, so it stays valid for the whole run; null for an id
// that is not in it, such as kTabControl.
const OptionsControlEntry* FindOptionsControl(int id) {
  for (const OptionsControlEntry& entry : kControlTable) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::span<const SliderPair> OptionsSliderPairs() { return kPairs; }

const SliderPair* PairOfSlider(int slider_id) {
  for (const SliderPair& pair : kPairs) {
    if (pair.slider == slider_id) return &pair;
  }
  return nullptr;
}

// Null also for an edit that has no slider, such as kHudTextBox1.
const SliderPair* PairOfBox(int box_id) {
  for (const SliderPair& pair : kPairs) {
    if (pair.box == box_id) return &pair;
  }
  return nullptr;
}

// Works once per object: as soon as the tab control exists, another call returns false, even if
// the first one failed later on. Windows made before a failure stay children of the dialog and go
// with it.
bool OptionsPages::Create(HWND dialog, const RECT& tab_rect) {
  if (tab_ || !dialog || !InitControlClasses()) return false;
  if (!RegisterWindowClass({kPageClass, &PageProc, 0, /*arrow_cursor=*/true})) return false;
  dialog_ = dialog;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  tab_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_GROUP,
                         tab_rect.left, tab_rect.top, tab_rect.right - tab_rect.left, tab_rect.bottom - tab_rect.top,
                         dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControl)), instance, nullptr);
  if (!tab_) return false;
  // Controls keep the font handle without copying the font, so the member has to hold it for as
  // long as they live. The stock font used as a fallback is not owned and needs no release.
  font_ = SystemDialogFont();
  const HFONT font = font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (int i = 0; i < kOptionsTabCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // TCITEMW wants a writable pointer although inserting only reads the text; the tab control
    // keeps its own copy.
    item.pszText = const_cast<wchar_t*>(kOptionsTabCaptions[static_cast<std::size_t>(i)]);
    SendMessageW(tab_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  RECT display = tab_rect;
  // Turns the outer rectangle into the area below the tabs. It has to come after the font and the
  // tabs, because the height of the tab strip depends on them. The result is still in the dialog's
  // coordinates, which suits the pages as they are the dialog's children too.
  SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (int i = 0; i < kOptionsTabCount; ++i) {
    // Above the tab control, which lies at the bottom: the pages draw over its body.
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS, display.left,
                                display.top, display.right - display.left, display.bottom - display.top, dialog,
                                nullptr, instance, nullptr);
    if (!page) return false;
    // The brush belongs to the window class, so one setting serves all pages and each pass stores
    // the same value. It is a system brush and must not be deleted.
    SetClassLongPtrW(page, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_BTNFACE)));
    pages_[static_cast<std::size_t>(i)] = page;
  }
  // With WS_CLIPSIBLINGS on the tab control, it leaves out the area of a visible page above it
  // when it paints.
  SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Needs all pages in place, since each entry is created as a child of the page its tab names.
  for (const OptionsControlEntry& entry : kControlTable) {
    if (!CreateControl(entry)) return false;
  }
  // Done after the last control is made, so that it reaches every one, including the arrows of the
  // number boxes, which are not in controls_.
  for (HWND page : pages_) EnumChildWindows(page, &SetFont, reinterpret_cast<LPARAM>(font));
  return true;
}

// Windows are made with empty text; entry.caption is not applied here.
bool OptionsPages::CreateControl(const OptionsControlEntry& entry) {
  HWND page = Page(entry.tab);
  if (entry.kind == K::NumberBox) {
    auto box = std::make_unique<OptionsNumberBox>();
    if (!box->Create(page, entry.id, entry.left, entry.top, entry.width, entry.height)) return false;
    // The edit stands for the whole box in controls_, so Control(id) returns it. It is read before
    // the next line moves the box away.
    controls_.emplace_back(entry.id, box->hwnd());
    boxes_.emplace_back(entry.id, std::move(box));
    return true;
  }
  const Made made = WindowOf(entry);
  // Hidden entries are created all the same and can be found by id. kHudCheckBox6 is one; it
  // shares its place with kHudCheckBox23, so at most one of the two should be shown.
  const DWORD visible = entry.hidden ? 0 : WS_VISIBLE;
  HWND control = CreateWindowExW(made.ex_style, made.window_class, L"", WS_CHILD | visible | made.style, entry.left,
                                 entry.top, entry.width, entry.height, page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), GetModuleHandleW(nullptr),
                                 nullptr);
  if (!control) return false;
  controls_.emplace_back(entry.id, control);
  return true;
}

HWND OptionsPages::Page(int index) const {
  if (index < 0 || index >= kOptionsTabCount) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

// The tab control is not in controls_ and is answered first. Before Create both ways give null.
HWND OptionsPages::Control(int id) const {
  if (id == kTabControl) return tab_;
  for (const auto& [control_id, window] : controls_) {
    if (control_id == id) return window;
  }
  return nullptr;
}

// The pointer stays owned by boxes_; null when the id belongs to another kind of control.
OptionsNumberBox* OptionsPages::NumberBox(int box_id) {
  for (auto& [id, box] : boxes_) {
    if (id == box_id) return box.get();
  }
  return nullptr;
}

// The arrows are created without an id, so the window handle is what identifies them. 0 can mean
// "none" because the ids start at 1000.
int OptionsPages::NumberBoxOfArrows(HWND updown) const {
  for (const auto& [id, box] : boxes_) {
    if (box->UpDown() == updown) return id;
  }
  return 0;
}

// Hides before it shows, so two pages are not visible together. An index out of range leaves all
// of them hidden.
void OptionsPages::ShowPage(int index) {
  for (int i = 0; i < kOptionsTabCount; ++i) {
    if (i != index) ShowWindow(Page(i), SW_HIDE);
  }
  if (HWND page = Page(index)) ShowWindow(page, SW_SHOW);
}

void OptionsPages::SetTitleFont(const wchar_t* face) {
  HWND title = Control(kTkxText1);
  if (!title) return;
  WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  // 36 points in pixels: 48 at 96 dpi, 72 at 144 dpi. The minus sign asks for that character
  // height rather than the height of the whole line cell.
  title_font_.reset(CreateFontW(-MulDiv(36, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face));
  if (title_font_) SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(title_font_.get()), TRUE);
}

}  // namespace nimbril::dialogs
