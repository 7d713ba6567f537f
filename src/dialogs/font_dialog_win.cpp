/*
 * Puts Win32 controls around a FontDialogModel. User actions reach the dialog as window messages
 * or control callbacks, go into the model, and what the model changed is copied back to the
 * controls before the example is redrawn. Create has to come first, then Load, then ShowModal,
 * which runs its own message loop until EndModal sets the flag it watches. Two flags gate the
 * handlers: showing_ is set while the loop runs, and filling_ while the dialog itself writes to
 * controls, so that its own writes are not taken for the user's.
 */
#include "dialogs/font_dialog_win.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/language.h"
#include "app/message_box.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "base/window_class_win.h"
#include "dialogs/dialog_font_win.h"
#include "dialogs/dialog_placement_win.h"
#include "dialogs/window_text_win.h"

namespace nimbril::dialogs {
namespace {

// Together with the procedure this id names the subclass, so adding and removing must use the same
// value.
constexpr UINT_PTR kFontEditSubclass = 0x46444531;
constexpr int kFontListItemHeight = 17;
constexpr int kColourItemHeight = 18;
constexpr wchar_t kExampleText[] = L"Example(AaBbCc 123)";

// Runs once per reported font; the target vector travels in the LPARAM, and a nonzero return keeps
// the enumeration going.
int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
  reinterpret_cast<std::vector<std::wstring>*>(names)->emplace_back(font->lfFaceName);
  return 1;
}

// A control does not own the font it is given, so the handle must outlive it. TRUE goes on to the
// next child.
BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

bool IsChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND box, bool on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// Esc belongs to the dialog wherever the focus is, unless it closes an open drop-down.
bool EscapeCancelsDialog(const MSG& msg, HWND dialog) {
  // Checked ahead of IsDialogMessageW, which would otherwise turn Esc into a command of its own.
  // Messages for windows outside the dialog are left alone.
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
  if (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)) return false;
  wchar_t window_class[16] = {};
  GetClassNameW(msg.hwnd, window_class, 16);
  // Class names ignore letter case, hence the ordinal compare with TRUE. A class name too long for
  // the buffer is cut to 15 characters and so cannot equal the 8 of "ComboBox".
  if (CompareStringOrdinal(window_class, -1, L"ComboBox", -1, TRUE) == CSTR_EQUAL &&
      SendMessageW(msg.hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
    return false;
  }
  return true;
}

}  // namespace

// Gives an empty list when there is no screen DC; the dialog then opens with an empty font list.
std::vector<std::wstring> InstalledFontFamilies() {
  std::vector<std::wstring> names;
  WindowDc screen(nullptr);
  if (!screen.get()) return names;
  LOGFONTW query{};
  // With this character set a family is reported once for each set it supports, so names repeat
  // until ScreenFontList reduces them.
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(screen.get(), &query, &CollectFamily, reinterpret_cast<LPARAM>(&names), 0);
  return ScreenFontList(std::move(names));
}

// The parent and the apply handler are kept as plain pointers and must outlive the dialog; a null
// handler just makes "Apply" call nobody.
TfrmFontDlg::TfrmFontDlg(HWND parent, FontDialogApply* on_apply, raster::SharedBitmap backdrop)
    : parent_(parent), on_apply_(on_apply), backdrop_(std::move(backdrop)) {}

// The subclass carries a pointer to this object, so it goes first. The window is destroyed here,
// while the model, the fonts and the control objects its messages may use still exist.
TfrmFontDlg::~TfrmFontDlg() {
  if (HWND edit = Control(kEdtFont)) RemoveWindowSubclass(edit, &TfrmFontDlg::FontEditProc, kFontEditSubclass);
  window_.Destroy();
}

bool TfrmFontDlg::Create() {
  // One window per object: a second call is refused while the first window exists.
  if (hwnd()) return false;
  if (!RegisterWindowClass({kFontDialogClass, &host::BoundWindow<TfrmFontDlg>::WindowProc, 0,
                            /*arrow_cursor=*/true})) {
    return false;
  }
  // No WS_CLIPCHILDREN: the group boxes rely on the dialog's background behind them.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // The constants give the client area. The adjusted rectangle starts at negative coordinates, so
  // the window's size is right minus left and bottom minus top.
  RECT bounds{0, 0, kFontDialogWidth, kFontDialogHeight};
  AdjustWindowRectEx(&bounds, style, FALSE, ex_style);
  if (!window_.Create(ex_style, kFontDialogClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT,
                      bounds.right - bounds.left, bounds.bottom - bounds.top, parent_, GetModuleHandleW(nullptr))) {
    return false;
  }
  // This sets the brush for the window class, not just this window. The brush belongs to the
  // system and must not be deleted.
  SetClassLongPtrW(hwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_BTNFACE)));
  // The model has to exist before the controls, since CreateControls fills the font list from it.
  model_ = std::make_unique<FontDialogModel>(InstalledFontFamilies());
  if (!CreateControls()) {
    window_.Destroy();
    return false;
  }
  TranslateCaptions();
  return true;
}

// For a child window the menu parameter carries the control id, which Control(id) later looks up.
HWND TfrmFontDlg::AddControl(const wchar_t* window_class, DWORD style, int id, int left, int top, int width,
                             int height, DWORD ex_style) {
  return CreateWindowExW(ex_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, left, top, width, height, hwnd(),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Labels and groups share the id -1, so they are reached through the handles kept in members, not
// by id.
HWND TfrmFontDlg::AddLabel(int left, int top, int width, int height, DWORD style) {
  return AddControl(L"STATIC", style, -1, left, top, width, height);
}

HWND TfrmFontDlg::AddGroup(int left, int top, int width, int height) {
  return AddControl(L"BUTTON", BS_GROUPBOX, -1, left, top, width, height);
}

// Fails when a control the handlers depend on cannot be made; Create then destroys the window with
// whatever children it has.
bool TfrmFontDlg::CreateControls() {
  // Created in tab order: a label's mnemonic focuses the control after it.
  lb_font_ = AddLabel(12, 10, 180, 16);
  HWND edt_font = AddControl(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, kEdtFont, 12, 28, 180, 23, WS_EX_CLIENTEDGE);
  HWND lbox_font = AddControl(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kLboxFont, 12,
                              53, 180, 140, WS_EX_CLIENTEDGE);
  lb_size_ = AddLabel(202, 10, 64, 16);
  if (!edt_font || !lbox_font || !edt_size_.Create(hwnd(), 202, 28, 64, 23, kEdtSize)) return false;
  edt_size_.SetRange(kFontSizeMin, kFontSizeMax);
  edt_size_.SetValue(kFallbackFontSize);
  // Runs when a typed size is committed. The model may gain a size that is not listed yet, so the
  // list is brought up to date before the redraw.
  edt_size_.on_exit = [this](TMardoSpinEdit& spin) {
    if (!showing_ || filling_) return;
    model_->SizeCommitted(spin.Value());
    ShowSizeList();
    Refresh();
  };
  HWND lbox_size = AddControl(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kLboxSize,
                              202, 53, 64, 140, WS_EX_CLIENTEDGE);
  gb_style_ = AddGroup(276, 6, 124, 116);
  const int style_ids[] = {kChbBold, kChbItalic, kChbStrikeOut, kChbUnderline};
  // The boxes sit 23 pixels apart, at tops 26, 49, 72 and 95; the last ends at 115, inside the
  // group's bottom edge at 122.
  for (int i = 0; i < 4; ++i) {
    AddControl(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, style_ids[i], 286, 26 + 23 * i, 108, 20);
  }
  lb_color_ = AddLabel(276, 130, 124, 16);
  if (!lbox_size || !cb_color_.Create(hwnd(), kCbColor, 276, 148, 124)) return false;

  gb_border_ = AddGroup(12, 198, 192, 104);
  AddControl(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, kChbBorder, 22, 216, 170, 20);
  lb_border_color_ = AddLabel(22, 245, 56, 16);
  if (!color_box1_.Create(hwnd(), kColorBox1, 80, 241, 112)) return false;
  lb_border_opacity_ = AddLabel(22, 274, 56, 16);
  if (!opacity_border_.Create(hwnd(), kOpacityBorder, 80, 270, 64, 23)) return false;

  gb_shadow_ = AddGroup(208, 198, 192, 104);
  AddControl(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, kChbShadow, 218, 216, 170, 20);
  lb_shadow_color_ = AddLabel(218, 245, 56, 16);
  if (!color_box2_.Create(hwnd(), kColorBox2, 276, 241, 112)) return false;
  lb_shadow_opacity_ = AddLabel(218, 274, 56, 16);
  if (!opacity_shadow_.Create(hwnd(), kOpacityShadow, 276, 270, 64, 23)) return false;

  gb_example_ = AddGroup(12, 306, 388, 48);
  if (!example_.Create(hwnd(), 20, 322, 372, 28, backdrop_)) return false;
  // A new child goes below its older siblings: the example must lie over its group box.
  SetWindowLongPtrW(gb_example_, GWL_STYLE, GetWindowLongPtrW(gb_example_, GWL_STYLE) | WS_CLIPSIBLINGS);
  SetWindowPos(example_.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  AddControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kFontApply, 160, 360, 76, 25);
  AddControl(L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, kFontOk, 242, 360, 76, 25);
  AddControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kFontCancel, 324, 360, 76, 25);

  dialog_font_ = SystemDialogFont();
  // The stock font stands in when the system font cannot be had; it is not owned, so it stays out
  // of dialog_font_.
  const HFONT font = dialog_font_ ? dialog_font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Reaches the children that exist now, so it has to follow the last AddControl, and precede the
  // size list's own font, which it would overwrite.
  EnumChildWindows(hwnd(), &SetChildFont, reinterpret_cast<LPARAM>(font));
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // A negative height asks for the character height, here 14 pixels, instead of the taller cell
  // height.
  size_list_font_.reset(CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
  if (size_list_font_) SendMessageW(lbox_size, WM_SETFONT, reinterpret_cast<WPARAM>(size_list_font_.get()), FALSE);
  // Set after the font, because a list box works out its item height again when it gets a new one.
  SendMessageW(lbox_font, LB_SETITEMHEIGHT, 0, kFontListItemHeight);
  // The list box has no sort style, so an item's index equals its index in the model; the
  // selection code on both sides relies on that.
  for (const std::wstring& name : model_->FontNames()) {
    SendMessageW(lbox_font, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  // The model takes the whole border group at once, so the check box and colour are read from
  // their controls along with the new opacity.
  opacity_border_.on_change = [this] {
    if (!showing_ || filling_) return;
    model_->SetBorder(IsChecked(Control(kChbBorder)), color_box1_.Color(), opacity_border_.Value());
    Refresh();
  };
  opacity_shadow_.on_change = [this] {
    if (!showing_ || filling_) return;
    model_->SetShadow(IsChecked(Control(kChbShadow)), color_box2_.Color(), opacity_shadow_.Value());
    Refresh();
  };
  // The edit keeps this object's address as reference data, so the dialog must stay where it is in
  // memory while the subclass is on.
  return SetWindowSubclass(edt_font, &TfrmFontDlg::FontEditProc, kFontEditSubclass,
                           reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void TfrmFontDlg::TranslateCaptions() {
  SetWindowTextW(hwnd(), Translate(L"Font Setting").c_str());
  const struct {
    HWND window;
    const wchar_t* text;
  } captions[] = {
      {lb_font_, L"Font Name(&F):"},
      {lb_size_, L"Size(&S):"},
      {gb_style_, L"Style"},
      {Control(kChbBold), L"Bold(&B)"},
      {Control(kChbItalic), L"Italic(&I)"},
      {Control(kChbStrikeOut), L"Strikeout(&K)"},
      {Control(kChbUnderline), L"Underline(&U)"},
      {lb_color_, L"Color(&C):"},
      {gb_border_, L""},
      {Control(kChbBorder), L"Border"},
      {lb_border_color_, L"Color"},
      {lb_border_opacity_, L"Opacity"},
      {gb_shadow_, L""},
      {Control(kChbShadow), L"Shadow"},
      {lb_shadow_color_, L"Color"},
      {lb_shadow_opacity_, L"Opacity"},
      {gb_example_, L"Example"},
      {Control(kFontApply), L"Apply"},
      {Control(kFontOk), L"OK"},
      {Control(kFontCancel), L"Cancel"},
  };
  for (const auto& c : captions) {
    // A control that could not be made is skipped, and an empty caption is set without a lookup.
    // The translated string lives until the call returns, so its pointer stays valid.
    if (c.window) SetWindowTextW(c.window, c.text[0] ? Translate(c.text).c_str() : L"");
  }
  example_.SetText(Translate(kExampleText));
}

// Changes the model alone; the controls follow in FormShow. Before Create there is no model and
// the choice is dropped.
void TfrmFontDlg::Load(const CaptionFontChoice& choice) {
  if (model_) model_->Load(choice);
}

// An index of -1 clears the selection, for a name that matches no listed font. Setting it from
// code sends no LBN_SELCHANGE.
void TfrmFontDlg::ShowFontSelection() {
  const std::optional<std::size_t> selected = model_->FontSelection();
  SendMessageW(Control(kLboxFont), LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1),
               0);
}

// Adds just the items past those already listed: with 20 shown and 21 in the model, only index 20
// is added. This needs the model to append new sizes at the end and leave earlier entries as they
// are.
void TfrmFontDlg::ShowSizeList() {
  HWND list = Control(kLboxSize);
  const auto& items = model_->SizeItems();
  const auto count = static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (std::size_t i = count; i < items.size(); ++i) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
  }
  const std::optional<std::size_t> selected = model_->SizeSelection();
  SendMessageW(list, LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1), 0);
}

void TfrmFontDlg::ShowModelState() {
  // SetWindowTextW sends EN_CHANGE before it returns. Without the flag a handler could change the
  // model halfway through, and `c` refers to the model's live choice.
  filling_ = true;
  const CaptionFontChoice& c = model_->Choice();
  SetWindowTextW(Control(kEdtFont), model_->FontEditText().c_str());
  ShowFontSelection();
  edt_size_.SetValue(model_->SizeEditValue());
  ShowSizeList();
  SetChecked(Control(kChbBold), c.style.bold);
  SetChecked(Control(kChbItalic), c.style.italic);
  SetChecked(Control(kChbStrikeOut), c.style.strikeout);
  SetChecked(Control(kChbUnderline), c.style.underline);
  cb_color_.Select(c.color);
  SetChecked(Control(kChbBorder), c.border);
  color_box1_.Select(c.border_color);
  opacity_border_.SetValue(c.border_opacity);
  SetChecked(Control(kChbShadow), c.shadow);
  color_box2_.Select(c.shadow_color);
  opacity_shadow_.SetValue(c.shadow_opacity);
  filling_ = false;
}

// Draws from the model, not the controls, so a handler must update the model before calling this.
void TfrmFontDlg::Refresh() { example_.Show(model_->Choice()); }

void TfrmFontDlg::FormShow() {
  // The model derives its edit texts and list selections from the loaded choice first;
  // ShowModelState then copies them out.
  model_->Show();
  ShowModelState();
  Refresh();
  const HWND order = CurrentSettings().IsDeskMode ? HWND_NOTOPMOST : HWND_TOPMOST;
  SetWindowPos(hwnd(), order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Placed while still hidden, so the window does not appear in one spot and jump to another.
  CentreOnLauncherMonitor(hwnd());
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
  // Comes after the activation, whose default handling puts the focus on the dialog window itself.
  SetFocus(Control(kEdtFont));
}

FontDialogResult TfrmFontDlg::ShowModal() {
  // Without a window, or when called again from inside its own loop, it answers Cancel and touches
  // nothing.
  if (!hwnd() || showing_) return FontDialogResult::Cancel;
  modal_done_ = false;
  // The answer for each way out that does not pass through EndModal: a quit message, a failed
  // GetMessageW or a window that is gone.
  result_ = FontDialogResult::Cancel;
  // An owner that was disabled already (by a dialog of its own) stays so afterwards.
  const bool enable_parent_after = parent_ && IsWindowEnabled(parent_);
  if (enable_parent_after) EnableWindow(parent_, FALSE);
  FormShow();
  // Set after FormShow, so notifications raised by the first filling are not handled as input.
  showing_ = true;
  MSG msg{};
  while (!modal_done_ && hwnd()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the program
      break;
    }
    if (got < 0) break;
    if (EscapeCancelsDialog(msg, hwnd())) {
      EndModal(FontDialogResult::Cancel);
      continue;
    }
    // Handles Tab, mnemonics and the default button; a message it took has already been dispatched
    // and must not be dispatched again.
    if (!IsDialogMessageW(hwnd(), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  showing_ = false;
  // The owner comes back first, so that it takes the activation when the dialog goes.
  if (enable_parent_after) EnableWindow(parent_, TRUE);
  // Hidden, not destroyed: the opener can still read the choice, and the destructor removes the
  // window.
  if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
  return result_;
}

// Sets flags and returns; the loop in ShowModal sees them once the current message is done.
void TfrmFontDlg::EndModal(FontDialogResult result) {
  result_ = result;
  modal_done_ = true;
}

// Shared by "Apply" and "OK". On refusal the dialog stays open with the focus back in the name
// box.
bool TfrmFontDlg::ConfirmUsableName() const {
  if (IsUsableFontName(model_->Choice().name)) return true;
  ShowMessageBox(Translate(L"Please enter a font name."), kMessageError);
  SetFocus(Control(kEdtFont));
  return false;
}

void TfrmFontDlg::OnApply() {
  if (!ConfirmUsableName()) return;
  // Set before the handler runs, so the use of "Apply" is on record even when the handler fails.
  apply_tag_ = 1;
  if (on_apply_) GuardCallback([&] { on_apply_->FontDialog1Apply(*this); });
}

// An arrow step counts at once, without waiting for the focus to leave. The value is read back
// from the box after setting it, so the model gets what the box holds.
void TfrmFontDlg::OnSizeArrow() {
  const LRESULT position = SendMessageW(edt_size_.UpDown(), UDM_GETPOS32, 0, 0);
  edt_size_.SetValue(static_cast<int>(position));
  model_->SizeCommitted(edt_size_.Value());
  ShowSizeList();
  Refresh();
}

void TfrmFontDlg::OnCommand(int id, int code, HWND control) {
  // The three buttons come first because they must work whatever the two flags say; the value
  // controls below are subject to both.
  switch (id) {
    case kFontApply:
      if (code == BN_CLICKED) OnApply();
      return;
    case kFontOk:
      if (code == BN_CLICKED && ConfirmUsableName()) EndModal(FontDialogResult::Ok);
      return;
    case kFontCancel:
      if (code == BN_CLICKED) EndModal(FontDialogResult::Cancel);
      return;
    default:
      break;
  }
  if (!showing_ || filling_) return;
  switch (id) {
    case kEdtFont:
      if (code != EN_CHANGE) return;
      // Only the list selection is updated here. Writing the edit's text back would move the caret
      // while the user types.
      model_->FontNameTyped(WindowText(control));
      filling_ = true;
      ShowFontSelection();
      filling_ = false;
      break;
    case kLboxFont: {
      if (code != LBN_SELCHANGE) return;
      const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
      // LB_ERR means nothing is selected; cast to size_t it would become a huge index.
      if (selected == LB_ERR) return;
      model_->FontListSelected(static_cast<std::size_t>(selected));
      // Changing the edit's text sends EN_CHANGE straight back here, which would run the chosen
      // name through FontNameTyped as if typed.
      filling_ = true;
      SetWindowTextW(Control(kEdtFont), model_->FontEditText().c_str());
      filling_ = false;
      break;
    }
    case kLboxSize: {
      if (code != LBN_SELCHANGE) return;
      const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
      if (selected == LB_ERR) return;
      model_->SizeListSelected(static_cast<std::size_t>(selected));
      filling_ = true;
      edt_size_.SetValue(model_->SizeEditValue());
      filling_ = false;
      break;
    }
    case kChbBold:
    case kChbItalic:
    case kChbStrikeOut:
    case kChbUnderline: {
      if (code != BN_CLICKED) return;
      const StyleBox box = id == kChbBold     ? StyleBox::Bold
                           : id == kChbItalic ? StyleBox::Italic
                           : id == kChbStrikeOut ? StyleBox::Strikeout
                                                 : StyleBox::Underline;
      // An automatic check box has already toggled when BN_CLICKED arrives, so this reads the new
      // state.
      model_->StyleBoxChanged(box, IsChecked(control));
      break;
    }
    case kCbColor:
    case kColorBox1:
    case kColorBox2: {
      if (code != CBN_SELCHANGE) return;
      FontDialogColourBox& box = id == kCbColor ? cb_color_ : id == kColorBox1 ? color_box1_ : color_box2_;
      // No other colour was chosen, for instance after picking the same entry, so there is nothing
      // to redraw.
      if (!box.OnSelectionChanged()) return;
      // All three colours are passed on whichever box changed; the other two are written with the
      // values their controls already hold.
      model_->FontColorChanged(cb_color_.Color());
      model_->SetBorder(IsChecked(Control(kChbBorder)), color_box1_.Color(), opacity_border_.Value());
      model_->SetShadow(IsChecked(Control(kChbShadow)), color_box2_.Color(), opacity_shadow_.Value());
      break;
    }
    case kChbBorder:
      if (code != BN_CLICKED) return;
      model_->SetBorder(IsChecked(control), color_box1_.Color(), opacity_border_.Value());
      break;
    case kChbShadow:
      if (code != BN_CLICKED) return;
      model_->SetShadow(IsChecked(control), color_box2_.Color(), opacity_shadow_.Value());
      break;
    default:
      return;
  }
  // Reached by the cases that end in break, those that changed the model; the others returned
  // earlier.
  Refresh();
}

LRESULT TfrmFontDlg::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      LRESULT result = 0;
      // Each opacity box claims only its own up-down, and its answer goes back to that control
      // through `result`.
      if (header && (opacity_border_.OnNotify(*header, &result) || opacity_shadow_.OnNotify(*header, &result))) {
        return result;
      }
      return DefWindowProcW(hwnd(), msg, wp, lp);
    }
    case WM_VSCROLL:
      if (lp && reinterpret_cast<HWND>(lp) == edt_size_.UpDown()) {
        // SB_ENDSCROLL merely marks the release of the arrow; the steps before it have already
        // been handled.
        if (showing_ && !filling_ && LOWORD(wp) != SB_ENDSCROLL) OnSizeArrow();
        return 0;
      }
      return DefWindowProcW(hwnd(), msg, wp, lp);
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // This message arrives while a colour box is still being created, so it is told by control
      // type; the colour boxes are the dialog's combo boxes.
      if (measure && measure->CtlType == ODT_COMBOBOX) {
        measure->itemHeight = kColourItemHeight;
        return TRUE;
      }
      return DefWindowProcW(hwnd(), msg, wp, lp);
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (!item) return FALSE;
      // Finds the colour box by control id; an item from another control is answered FALSE, as not
      // drawn.
      const FontDialogColourBox* box = item->CtlID == kCbColor      ? &cb_color_
                                       : item->CtlID == kColorBox1 ? &color_box1_
                                       : item->CtlID == kColorBox2 ? &color_box2_
                                                                   : nullptr;
      if (!box) return FALSE;
      box->Draw(*item);
      return TRUE;
    }
    case WM_CLOSE:
      // The default handling would destroy the window; this way it closes like "Cancel" and
      // ShowModal hides it.
      EndModal(FontDialogResult::Cancel);
      return 0;
    default:
      return DefWindowProcW(hwnd(), msg, wp, lp);
  }
}

LRESULT CALLBACK TfrmFontDlg::FontEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                           DWORD_PTR self) noexcept {
  auto* dialog = reinterpret_cast<TfrmFontDlg*>(self);
  // The last message the edit gets: the subclass takes itself off here and still passes the
  // message on.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &TfrmFontDlg::FontEditProc, kFontEditSubclass);
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  // Keys go to the focused edit, not to the dialog, so Up and Down are caught here; everything
  // else keeps the edit's own behaviour.
  if (msg != WM_KEYDOWN || (wp != VK_UP && wp != VK_DOWN) || !dialog || !dialog->showing_) {
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  return GuardCallback(
      [&] {
        // Returns 0 whether or not the selection moved, so the edit does not see the key and the
        // caret stays put.
        if (dialog->model_->FontEditArrow(wp == VK_UP ? ArrowKey::Up : ArrowKey::Down)) {
          dialog->filling_ = true;
          SetWindowTextW(hwnd, dialog->model_->FontEditText().c_str());
          dialog->ShowFontSelection();
          dialog->filling_ = false;
          dialog->Refresh();
        }
        return static_cast<LRESULT>(0);
      },
      static_cast<LRESULT>(0));
}

}  // namespace nimbril::dialogs
