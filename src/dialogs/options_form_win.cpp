/*
 * Runs the options dialog: it fills native controls from the current settings and turns each
 * change into a saved setting and a call on the launcher. Window messages enter through
 * FormMessage, which passes them to OnCommand, OnNotify or OnSliderScroll and on to a handler for
 * the kind of control. Sliders, number boxes and arrows work as pairs that meet in OnSlider. Two
 * flags guard this path: showing_ is true between showing and closing, and filling_ is true while
 * the code itself writes to the controls, so that its own writes are not taken for user input.
 */
#include "dialogs/options_form_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "activation/shortcut_text.h"
#include "app/language.h"
#include "app/message_box.h"
#include "app/settings_values.h"
#include "app/version_win.h"
#include "base/callback_guard.h"
#include "base/text.h"
#include "dialogs/access_keys.h"
#include "dialogs/dialog_placement_win.h"
#include "dialogs/font_dialog_open_win.h"
#include "dialogs/options_rules.h"
#include "dialogs/options_snapshot_win.h"
#include "dialogs/window_text_win.h"
#include "menus/add_item_dialogs_win.h"
#include "shell/autostart_win.h"
#include "shell/context_menu_win.h"
#include "toolkit/dialog_messages_win.h"
#include "toolkit/image_codec_win.h"
#include "update/update_address.h"
#include "view/launcher_monitor_win.h"

#ifndef NIMBRIL_WEB_ADDRESS_WIDE
// Stands in when the build defines no address of its own. OpenWebAddress checks whichever one is
// compiled in before it opens it.
#define NIMBRIL_WEB_ADDRESS_WIDE L"https://nimbril.invalid/"
#endif
#ifndef NIMBRIL_SUPPORT_MAIL_WIDE
#define NIMBRIL_SUPPORT_MAIL_WIDE L"support@nimbril.invalid"
#endif

namespace nimbril::dialogs {
namespace {

using K = OptionsControlKind;

// Distances from the window's edges to the tab control, in the units of kOptionsWidth and
// kOptionsHeight: the tab control starts at (25, 45) and ends 25 short of the right and bottom
// edges.
constexpr int kFrameMarginLeft = 25;
constexpr int kFrameMarginTop = 45;
constexpr int kFrameMarginRight = 25;
constexpr int kFrameMarginBottom = 25;
// Used for the trial registration in SystemAcceptsHotkey alone, which gives it back at once.
constexpr int kProbeHotkeyId = 0x4F50;

// These English texts are also what Translate looks up, so a changed wording here no longer
// matches its entry in the language tables.
constexpr wchar_t kTitleText[] = L"Nimbril Orvane";
constexpr wchar_t kCreditsText[] = L"Thanks to the translators of the language tables.";
constexpr wchar_t kHotkeyTakenText[] = L"This hotkey is already used by another program. Please choose another one.";
constexpr wchar_t kHotkeyKeyText[] = L"This key cannot be used in a hotkey. Please choose another one.";
constexpr wchar_t kPictureText[] = L"This file is not a picture that can be used as the background:";
constexpr wchar_t kDesktopEntryText[] = L"The desktop right-click menu item could not be changed.";
constexpr wchar_t kSendToText[] = L"The \"Send To\" menu items could not be changed.";
constexpr wchar_t kAutostartText[] = L"The autostart entry could not be changed.";

// The position in the list is the value: HotMouseButtonIndex selects by it and
// HotMouseButtonWrites receives it. Reordering the lines would change what a choice means.
constexpr const wchar_t* kHotMouseItems[] = {L"None", L"Mouse Middle Button", L"DoubleClick Mouse Middle  Button"};
// The index is compared with HotScreenCorner directly, from 0 for none to 4 for the bottom right,
// so the order and the clamp in FillControls belong together.
constexpr const wchar_t* kHotCornerItems[] = {
    L"None", L"Mouse on Screen Top-Left Corner", L"Mouse on Screen Top-Right Corner",
    L"Mouse on Screen Bottom-Left Corner", L"Mouse on Screen Bottom-Right Corner"};

// The check boxes whose change the gesture watch must hear at once.
constexpr int kActivationBoxes[] = {kHudCheckBox8, kHudCheckBox9, kHudCheckBox10, kHudCheckBox14, kHudCheckBox7,
                                    kHudCheckBox17};

bool IsChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND box, bool on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
int SliderPosition(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

// Puts a control's value in force and writes it by its key's rule.
bool SaveOption(const OptionWrite& write) {
  // The key variant decides which type the value must have. If the value variant holds another
  // type, get_if gives null and the result is false with nothing written.
  return std::visit(
      [&](const auto* key) -> bool {
        using Value = typename std::remove_pointer_t<decltype(key)>::Value;
        const auto* value = std::get_if<Value>(&write.value);
        return value && SaveSetting(*key, *value);
      },
      write.key);
}

const OptionsControlEntry* ControlNamed(std::wstring_view name) {
  for (const OptionsControlEntry& entry : OptionsControlTable()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Goes from the control id to its table name and from the name to the binding. Null when either
// step finds nothing, so callers must test it.
const SliderBinding* BindingOfSlider(int slider_id) {
  const OptionsControlEntry* entry = FindOptionsControl(slider_id);
  return entry ? FindSlider(entry->name) : nullptr;
}

// The detail, such as a path or a hotkey's name, goes on a line of its own and is not translated.
void ShowMessage(const wchar_t* text, const std::wstring& detail = {}) {
  std::wstring message = Translate(text);
  if (!detail.empty()) message += L"\r\n" + detail;
  (void)ShowMessageBox(message, kMessageError);
}

// The hotkey control's modifiers for a combination; the navigation keys are
// extended keys, which it needs to name them right.
WORD HotkeyControlValue(const Shortcut& s) {
  // The low byte is the key and the high byte the modifier flags. Ctrl+Delete gives 0x02 for Ctrl
  // and 0x08 for the extended key, so 0x0A over 0x2E, which is 0x0A2E. OnHotkeyChanged takes such
  // a word apart again.
  BYTE modifiers = 0;
  if (s.shift) modifiers |= HOTKEYF_SHIFT;
  if (s.ctrl) modifiers |= HOTKEYF_CONTROL;
  if (s.alt) modifiers |= HOTKEYF_ALT;
  const unsigned vk = s.virtual_key;
  // VK_PRIOR to VK_DOWN is one unbroken run: Page Up, Page Down, End, Home and the four arrows.
  // Insert and Delete lie outside it and are named separately.
  if ((vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE) modifiers |= HOTKEYF_EXT;
  return MAKEWORD(static_cast<BYTE>(vk), modifiers);
}

// Whether the system would give the combination to the launcher now: another
// program may hold it.
bool SystemAcceptsHotkey(HWND window, const Shortcut& s) {
  UINT modifiers = 0;
  if (s.ctrl) modifiers |= MOD_CONTROL;
  if (s.shift) modifiers |= MOD_SHIFT;
  if (s.alt) modifiers |= MOD_ALT;
  // Registering is the test itself, as it fails for a combination that is already registered. The
  // trial has to be released right away, or it would hold the keys against the registration that
  // is meant to follow.
  if (!RegisterHotKey(window, kProbeHotkeyId, modifiers, s.virtual_key)) return false;
  UnregisterHotKey(window, kProbeHotkeyId);
  return true;
}

// Controls take a single ampersand as the mark of an access key and a double one as the character,
// so "Drag&Drop" is passed on as "Drag&&Drop".
std::wstring LiteralAmpersands(const std::wstring& text) {
  std::wstring shown;
  for (wchar_t c : text) {
    shown += c;
    if (c == L'&') shown += L'&';
  }
  return shown;
}

// Resetting a list drops its selection, so the index is kept and set again. This suits lists whose
// entries change language but not order. With no selection the index is -1 and the list stays
// unselected, as it does when the index no longer fits.
void RefillList(HWND list, const std::vector<std::wstring>& items) {
  const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  if (selected >= 0 && selected < static_cast<LRESULT>(items.size())) SendMessageW(list, CB_SETCURSEL, selected, 0);
}

}  // namespace

// Both registrations call back into this object, so they must end before it does. FormDestroy sets
// language_handler_ to zero after removing it, which keeps the handler from being removed a second
// time here.
TfrmOptions::~TfrmOptions() {
  if (language_handler_) RemoveLanguageChangedHandler(language_handler_);
  if (hwnd()) RemoveModelessDialog(hwnd());
}

// The tab is stored before the window is made because FormCreate selects it. An index out of range
// moves to the nearest tab: -1 opens the first, one that is too high the last.
bool TfrmOptions::Create(int tab_index) {
  initial_tab_ = std::clamp(tab_index, 0, kOptionsTabCount - 1);
  return TfrmCloseAni::Create(kOptionsWidth, kOptionsHeight, Translate(kOptionsCaption));
}

host::SceneWindowOptions TfrmOptions::CreateParams(int client_width, int client_height,
                                                   const std::wstring& caption) const {
  host::SceneWindowOptions options = TfrmCloseAni::CreateParams(client_width, client_height, caption);
  options.ex_style |= WS_EX_CONTROLPARENT;  // Tab walks into the pages
  return options;
}

// Builds the dialog in an order that matters: the scene frame and pages first, then the captions,
// which also fill the drop-down lists, then the settings, which select entries in those lists. The
// language handler and the key filter come last, when everything they touch exists.
void TfrmOptions::FormCreate() {
  TfrmCloseAni::FormCreate();
  root_ = &GetScene().Root().Add<scene::Node>();
  root_->SetName(L"Root1");
  root_->SetAlign(scene::Align::Client);
  frame_ = &root_->Add<TkxHudFrame>();
  frame_->SetName(L"WindowFrame1");
  frame_->SetAlign(scene::Align::Client);
  frame_->SetAllowDrag(true);
  frame_->on_close_click = [this](scene::Node& sender) { WindowFrame1CloseClick(sender); };
  const RECT tab{kFrameMarginLeft, kFrameMarginTop, kOptionsWidth - kFrameMarginRight,
                 kOptionsHeight - kFrameMarginBottom};
  // All later steps reach the controls through the pages, so creation cannot go on without them
  // and is broken off with an exception.
  if (!pages_.Create(hwnd(), tab)) throw std::runtime_error("options controls");
  // Shift alone is not accepted as a modifier: the control adds Ctrl and Shift instead, so typing
  // Shift+A enters Ctrl+Shift+A.
  SendMessageW(Control(kHotKey1), HKM_SETRULES, HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 0));

  tmblur_.SetEnabled(false);
  tmblur_.SetInterval(kBlurDelayMs);
  // The timer works as a single shot. It turns itself off before the refresh, and a further blur
  // change starts the wait afresh, so a whole drag costs one refresh of the background.
  tmblur_.SetOnTimer([this](TXTimer& timer) {
    timer.SetEnabled(false);
    launcher_.RefreshBackground();
  });

  TranslateCaptions();
  FillControls();
  FillLanguageList();
  SelectTab(initial_tab_);
  // The arrangement as it is now, for "Apply" to lay out again.
  if (launcher_.SaveItems()) (void)TakeItemsSnapshot(launcher_.ItemsFile());
  language_handler_ = AddLanguageChangedHandler([this] { TranslateCaptions(); });
  AddModelessDialog(hwnd(), [this](const MSG& msg) { return KeyFilter(msg); });
}

// Runs at creation and again on each language change, so it must leave the user's choices alone:
// it replaces texts, while RefillList keeps the selections. Before the frame and pages exist there
// is nothing to translate.
void TfrmOptions::TranslateCaptions() {
  if (!frame_ || !pages_.Tab()) return;
  // The former state is put back at the end instead of false, so a call made during another fill
  // does not lift that fill's guard.
  const bool was_filling = filling_;
  filling_ = true;
  const std::wstring title = Translate(kOptionsCaption);
  frame_->SetTitle(title);
  SetWindowTextW(hwnd(), title.c_str());
  for (int i = 0; i < kOptionsTabCount; ++i) {
    std::wstring text = Translate(kOptionsTabCaptions[static_cast<std::size_t>(i)]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(pages_.Tab(), TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // Each page shares one set of access keys among its controls.
  for (int page = 0; page < kOptionsTabCount; ++page) {
    // windows and captions grow in step, so keyed[i] belongs to windows[i]. Group captions are
    // kept apart because they take no part in the sharing out of access keys.
    std::vector<HWND> windows;
    std::vector<std::wstring> captions;
    std::vector<HWND> groups;
    std::vector<std::wstring> group_captions;
    for (const OptionsControlEntry& entry : OptionsControlTable()) {
      if (entry.tab != page || entry.caption.empty()) continue;
      // The English text means its "&" as it stands ("Drag&Drop"); a translation
      // may name an access key with it.
      std::wstring text = Translate(entry.caption);
      if (text == entry.caption) text = LiteralAmpersands(text);
      // Added only after the comparison with the English caption; a longer text would never be
      // equal to it and its ampersands would not be doubled.
      if (entry.id == kHudCheckBox3) text += L" (" + Translate(L"Improve performance and speed of response") + L")";
      if (entry.id == kGrpFadeIn) text += L" ";
      if (entry.kind == K::Group) {
        groups.push_back(Control(entry.id));
        group_captions.push_back(std::move(text));
      } else {
        windows.push_back(Control(entry.id));
        captions.push_back(std::move(text));
      }
    }
    const std::vector<std::wstring> keyed = WithAccessKeys(captions);
    for (std::size_t i = 0; i < windows.size(); ++i) SetWindowTextW(windows[i], keyed[i].c_str());
    for (std::size_t i = 0; i < groups.size(); ++i) SetWindowTextW(groups[i], group_captions[i].c_str());
  }
  std::vector<std::wstring> items;
  for (const wchar_t* item : kHotMouseItems) items.push_back(Translate(item));
  RefillList(Control(kCombHotkeyMouse), items);
  items.clear();
  for (const wchar_t* item : kHotCornerItems) items.push_back(Translate(item));
  RefillList(Control(kCombMouseOnCorner), items);
  // The entries contain the translated word for screen, so this list has to be rebuilt with the
  // others.
  FillMonitorList();

  const bool chinese = IsSimplifiedChinese();
  pages_.SetTitleFont(chinese ? L"Microsoft YaHei" : L"Tahoma");
  SetWindowTextW(Control(kTkxText1), Translate(kTitleText).c_str());
  SetWindowTextW(Control(kHudLabel10),
                 AboutLabelText(ProgramVersionText(), NIMBRIL_WEB_ADDRESS_WIDE, NIMBRIL_SUPPORT_MAIL_WIDE, chinese)
                     .c_str());
  SetWindowTextW(Control(kHudMemo1), Translate(kCreditsText).c_str());
  filling_ = was_filling;
}

// Copies the settings into the controls, with filling_ set so that the notifications this causes
// are not saved back. The drop-down lists must have their entries by now, as selecting an index in
// an empty list has no effect.
void TfrmOptions::FillControls() {
  filling_ = true;
  const LauncherSettings& s = CurrentSettings();
  for (const CheckBoxBinding& box : CheckBoxBindings()) {
    if (const OptionsControlEntry* entry = ControlNamed(box.control)) SetChecked(Control(entry->id), CheckBoxState(box, s));
  }
  // A stored value outside the three styles still checks exactly one button: 7 becomes 2 and
  // checks the third.
  const int fade = std::clamp(s.FadeInAnimationStyle, 0, 2);
  for (int i = 0; i < 3; ++i) SetChecked(Control(kHudRadioButton1 + i), i == fade);
  const int size_radio = IconSizeRadioIndex(s.IconSize);
  for (int i = 0; i < kIconSizeRadioCount; ++i) SetChecked(Control(kHudRadioButton4 + i), i == size_radio);
  for (const SliderPair& pair : OptionsSliderPairs()) {
    HWND slider = Control(pair.slider);
    if (pair.slider == kHudTrackBar7) {
      // The range has to be set before the position, since a trackbar limits the position to the
      // range it has at that moment.
      SendMessageW(slider, TBM_SETRANGEMIN, FALSE, kBlurSliderMin);
      SendMessageW(slider, TBM_SETRANGEMAX, TRUE, kBlurSliderMax);
      const float radius = std::clamp(s.BackgroundBlurRadius, float{kBlurSliderMin}, float{kBlurSliderMax});
      // The radius may have a fraction but the slider has whole steps: within the range, 7.5 puts
      // the thumb at 8. The number box shows the stored radius itself, not the thumb's position.
      SendMessageW(slider, TBM_SETPOS, TRUE, std::lround(radius));
      pages_.NumberBox(pair.box)->SetText(BlurRadiusText(s.BackgroundBlurRadius));
      continue;
    }
    const SliderBinding* binding = BindingOfSlider(pair.slider);
    if (!binding) continue;
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, binding->min);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, binding->max);
    SendMessageW(slider, TBM_SETPOS, TRUE, std::clamp(s.*(binding->key->field), binding->min, binding->max));
    // Read back from the slider, so the box shows the limited value even if the stored one lies
    // outside the binding's range.
    pages_.NumberBox(pair.box)->SetText(std::to_wstring(SliderPosition(slider)));
  }
  SendMessageW(Control(kCombHotkeyMouse), CB_SETCURSEL, static_cast<WPARAM>(HotMouseButtonIndex(s)), 0);
  SendMessageW(Control(kCombMouseOnCorner), CB_SETCURSEL, static_cast<WPARAM>(std::clamp(s.HotScreenCorner, 0, 4)),
               0);
  SetWindowTextW(Control(kHudTextBox1), s.BackgroundPicture.c_str());
  ShowHotkey();
  EnableDependentControls();
  // The button waits for a change: OnSlider enables it when one of the three grid sliders moves.
  EnableWindow(Control(kBtApplyAlign), FALSE);
  filling_ = false;
}

// Reads the check boxes, not the settings, so they must be in their new state before this is
// called.
void TfrmOptions::EnableDependentControls() {
  EnableWindow(Control(kHudCheckBox21), !IsChecked(Control(kHudCheckBox11)));
  const bool custom = IsChecked(Control(kHudCheckBox12));
  EnableWindow(Control(kHudTextBox1), custom);
  EnableWindow(Control(kHudButton2), custom);
}

// Lists at least one screen, even if no monitor is reported. The labels count from 1 and the
// stored index from 0, so InScreenIndex 1 is shown as screen 2.
void TfrmOptions::FillMonitorList() {
  const std::size_t count = std::max<std::size_t>(MonitorRects().size(), 1);
  std::vector<std::wstring> items;
  const std::wstring screen = Translate(L"Screen");
  for (std::size_t i = 0; i < count; ++i) items.push_back(screen + L" " + std::to_wstring(i + 1));
  HWND list = Control(kHudStringComboBox1);
  // Only the first fill takes the selection from the settings; later ones keep what RefillList
  // preserved. A stored index for a monitor that is not there selects the first screen but leaves
  // the setting as it is.
  const bool first = SendMessageW(list, CB_GETCOUNT, 0, 0) <= 0;
  RefillList(list, items);
  if (first) {
    const int index = CurrentSettings().InScreenIndex;
    const int selected = index >= 0 && index < static_cast<int>(count) ? index : 0;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
}

void TfrmOptions::FillLanguageList() {
  HWND list = Control(kCombLang);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const std::vector<std::wstring> names = AvailableLanguages();
  for (const std::wstring& name : names) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  const int current = IndexOfCurrentLanguage(names);
  // With no language name stored, or one that is not in the list, nothing is selected, which
  // OnLanguageChanged reads as "Default".
  if (!Trim(CurrentLangName()).empty() && current >= 0) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
  // Room for every name without a scroll bar.
  RECT r{};
  GetWindowRect(list, &r);
  const int item_height = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  // The height set for a drop-down list includes its opened part, while GetWindowRect gave the
  // closed height. With five names this adds seven item heights: one for each name and two to
  // spare.
  SetWindowPos(list, nullptr, 0, 0, r.right - r.left,
               (r.bottom - r.top) + item_height * static_cast<int>(names.size() + 2),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows the stored hotkey, or an empty field if the text cannot be parsed. OnHotkeyChanged also
// uses it to put the old combination back after refusing a new one.
void TfrmOptions::ShowHotkey() {
  const std::optional<Shortcut> current = ParseShortcutText(CurrentSettings().CustomHotkey);
  SendMessageW(Control(kHotKey1), HKM_SETHOTKEY, current ? HotkeyControlValue(*current) : 0, 0);
}

void TfrmOptions::FormShow() {
  TfrmCloseAni::FormShow();
  ShowWindow(hwnd(), SW_SHOW);
  if (!CurrentSettings().IsDeskMode) {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  CentreOnLauncherMonitor(hwnd());
  SetForegroundWindow(hwnd());
  SetFocus(pages_.Tab());
  // Set last, so that focus changes and notifications raised while the window appears are not
  // handled as input.
  showing_ = true;
}

// Also restores a minimised window. Outside desk mode it returns to the topmost band, by the same
// rule as in FormShow.
void TfrmOptions::BringToFront() {
  if (!hwnd()) return;
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  const HWND order = CurrentSettings().IsDeskMode ? HWND_TOP : HWND_TOPMOST;
  SetWindowPos(hwnd(), order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd());
}

int TfrmOptions::SelectedTab() const {
  return pages_.Tab() ? static_cast<int>(SendMessageW(pages_.Tab(), TCM_GETCURSEL, 0, 0)) : -1;
}

// Serves creation, clicks and the keyboard. Setting the tab by message raises no TCN_SELCHANGE, so
// the page has to be shown here, and OnNotify can call this without starting a loop.
void TfrmOptions::SelectTab(int index) {
  if (index < 0 || index >= kOptionsTabCount) return;
  SendMessageW(pages_.Tab(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  pages_.ShowPage(index);
  // The focus never stays on a page that went away.
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd(), focus) && !IsWindowVisible(focus)) SetFocus(pages_.Tab());
}

bool TfrmOptions::KeyFilter(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
  int step = 0;
  if (msg.wParam == VK_TAB) step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
  if (msg.wParam == VK_NEXT) step = 1;
  if (msg.wParam == VK_PRIOR) step = -1;
  if (step == 0) return false;
  // A slider takes Ctrl+PgUp/PgDn as its own steps.
  if (msg.wParam != VK_TAB && GetDlgCtrlID(msg.hwnd) != kTabControl) return false;
  // Adding the count before the remainder keeps the number from going negative: a step back from
  // tab 0 gives count - 1, the last tab, and a step on from there gives 0.
  SelectTab((SelectedTab() + step + kOptionsTabCount) % kOptionsTabCount);
  return true;
}

void TfrmOptions::FormClose(CloseAction& action) {
  action = CloseAction::Free;
  showing_ = false;
  tmblur_.SetEnabled(false);
  DeleteItemsSnapshot(launcher_.ItemsFile());
  // The owner hears of the end already at closing. FormDestroy reports too, for a window destroyed
  // without FormClose, and gone_reported_ lets only the first report through.
  Forget();
}

// Repeats the cleanup of FormClose, since a window can be destroyed without having been closed,
// and takes back the callbacks that need the window.
void TfrmOptions::FormDestroy() {
  showing_ = false;
  tmblur_.SetEnabled(false);
  RemoveModelessDialog(hwnd());
  if (language_handler_) RemoveLanguageChangedHandler(language_handler_);
  language_handler_ = 0;
  Forget();
  TfrmCloseAni::FormDestroy();
}

void TfrmOptions::Forget() {
  if (gone_reported_) return;
  // Set before the callback, so that a call coming back here from on_gone finds the report already
  // made.
  gone_reported_ = true;
  if (on_gone) on_gone();
}

bool TfrmOptions::DragsWindowAt(scene::PointF client_point) const {
  return frame_ && frame_->DragsWindowAt(client_point);
}

bool TfrmOptions::FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
      *result = 0;
      if (LOWORD(wp) == IDOK) {
        CommitFocused();  // Enter: a typed value counts now
      } else if (LOWORD(wp) == IDCANCEL) {
        // Esc arrives as IDCANCEL through the dialog key handling and takes the same way out as
        // the frame's close button.
        if (frame_) WindowFrame1CloseClick(*frame_);
      } else if (lp != 0) {
        OnCommand(LOWORD(wp), HIWORD(wp));
      }
      return true;
    case WM_NOTIFY:
      return lp && OnNotify(*reinterpret_cast<const NMHDR*>(lp), result);
    case WM_HSCROLL:
      // Without a window handle the message comes from the window's own scroll bar, not from a
      // slider.
      if (!lp) return false;
      OnSliderScroll(reinterpret_cast<HWND>(lp));
      *result = 0;
      return true;
    default:
      return false;
  }
}

bool TfrmOptions::OnNotify(const NMHDR& header, LRESULT* result) {
  if (header.hwndFrom == pages_.Tab() && header.code == TCN_SELCHANGE) {
    SelectTab(SelectedTab());
    *result = 0;
    return true;
  }
  // The step is made on the slider, and the up-down's own change is refused in any case, even when
  // the step itself is skipped during filling.
  if (header.code == UDN_DELTAPOS) {
    if (showing_ && !filling_) {
      StepNumberBox(header.hwndFrom, reinterpret_cast<const NMUPDOWN&>(header).iDelta);
    }
    *result = TRUE;  // the arrows keep no position: the slider has it
    return true;
  }
  return false;
}

void TfrmOptions::OnCommand(int id, int code) {
  // Controls already send notifications while they are created and filled; without this test those
  // would be written back as settings.
  if (!showing_ || filling_) return;
  const OptionsControlEntry* entry = FindOptionsControl(id);
  if (!entry) return;
  switch (entry->kind) {
    case K::CheckBox:
      if (code == BN_CLICKED) OnCheckBox(id, IsChecked(Control(id)));
      return;
    case K::Radio:
      if (code == BN_CLICKED) OnRadio(id);
      return;
    case K::NumberBox:
      // Typed numbers count when the focus leaves, not with each key, so typing 120 does not apply
      // 1 and 12 on the way.
      if (code == EN_KILLFOCUS) CommitNumberBox(id);
      return;
    case K::HotKey:
      if (code == EN_CHANGE) OnHotkeyChanged();
      return;
    case K::Edit:
      if (code == EN_KILLFOCUS) CommitPicturePath();
      return;
    case K::Link:
      if (code == STN_CLICKED) OpenWebAddress();
      return;
    case K::DropList:
      if (code != CBN_SELCHANGE) return;
      if (id == kCombLang) OnLanguageChanged();
      if (id == kHudStringComboBox1) OnMonitorChanged();
      if (id == kCombHotkeyMouse) {
        const int index = static_cast<int>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0));
        // One choice may need several settings. All of them are written before the single apply
        // call, so the launcher does not act on half a choice.
        for (const OptionWrite& write : HotMouseButtonWrites(index)) (void)SaveOption(write);
        launcher_.ApplyActivationSettings();
      }
      if (id == kCombMouseOnCorner) {
        const int index = static_cast<int>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0));
        if (const std::optional<OptionWrite> write = HotCornerWrite(index)) (void)SaveOption(*write);
        launcher_.ApplyActivationSettings();
      }
      return;
    case K::Button:
      if (code != BN_CLICKED) return;
      if (id == kBtApplyAlign) ApplyGridNumbers();
      if (id == kHudButton1) SelectCaptionFontClick();
      if (id == kHudButton2) OnCustomPicture(true, /*choose_always=*/true);
      if (id >= kHudButton3 && id <= kHudButton6) OnShellEntry(id);
      return;
    default:
      return;
  }
}

// Works in two rounds. The first switch takes the boxes that need a path of their own and returns;
// the others are saved by their binding, and the second switch then tells the launcher what has
// changed. A box named in neither is only saved.
void TfrmOptions::OnCheckBox(int id, bool checked) {
  const OptionsControlEntry* entry = FindOptionsControl(id);
  const CheckBoxBinding* box = entry ? FindCheckBox(entry->name) : nullptr;
  if (!box) return;
  const LauncherSettings& s = CurrentSettings();
  switch (id) {
    case kChbAutorun:
      // A state equal to the stored one leaves the system's autostart entry untouched.
      if (checked == s.AutoStart) return;
      (void)SaveOption(CheckBoxWrite(*box, checked));
      if (!ApplyAutostartSetting(checked, s.IsDeskMode)) ShowMessage(kAutostartText);
      return;
    case kHudCheckBox2:
      launcher_.SetDeskMode(checked);  // writes the mode
      if (checked && !launcher_.LauncherShowing()) launcher_.ToggleLauncher();
      // The dialog follows the rule of FormShow at once: in desk mode it gives up the topmost
      // place, otherwise it takes it. Focus stays where it is.
      SetWindowPos(hwnd(), checked ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return;
    case kHudCheckBox1:
      launcher_.SetFullScreenMode(checked);  // writes the mode
      return;
    case kHudCheckBox12:
      // Not saved here, because the setting may be turned on only once a usable picture is known.
      OnCustomPicture(checked, /*choose_always=*/false);
      return;
    default:
      break;
  }
  (void)SaveOption(CheckBoxWrite(*box, checked));
  switch (id) {
    case kHudCheckBox6: launcher_.SetAutoArrangeIcons(checked); break;
    case kHudCheckBox11:
      EnableDependentControls();
      launcher_.ApplyCaptionStyle();
      break;
    case kHudCheckBox20:
    case kHudCheckBox16: launcher_.ApplyCaptionStyle(); break;
    case kHudCheckBox4: launcher_.RefreshBackground(); break;
    case kHudCheckBox19: launcher_.SetTrayIconHidden(checked); break;
    default:
      // These boxes share one reaction, which follows the save so that the new values are the ones
      // applied.
      if (std::find(std::begin(kActivationBoxes), std::end(kActivationBoxes), id) != std::end(kActivationBoxes)) {
        launcher_.ApplyActivationSettings();
      }
      break;
  }
}

void TfrmOptions::OnRadio(int id) {
  if (!IsChecked(Control(id))) return;  // the one being unchecked reports too
  if (id >= kHudRadioButton1 && id <= kHudRadioButton3) {
    // Two of the three buttons are enough to tell the style, as the middle one is meant when
    // neither of them is checked.
    const int style = FadeInStyleOf(IsChecked(Control(kHudRadioButton1)), IsChecked(Control(kHudRadioButton3)));
    (void)SaveSetting(setting::FadeInAnimationStyle, style);
    return;
  }
  if (id >= kHudRadioButton4 && id <= kHudRadioButton7) {
    // The first button of the group has index 0. The custom size goes along for the button at
    // index 3, the one OnSlider checks when the size slider moves.
    launcher_.SetIconSize(IconSizeOfRadio(id - kHudRadioButton4, CurrentSettings().CustomIconSize));
  }
}

void TfrmOptions::OnSliderScroll(HWND slider) {
  if (!showing_ || filling_) return;
  const int id = GetDlgCtrlID(slider);
  const SliderPair* pair = PairOfSlider(id);
  if (!pair) return;
  const int value = SliderPosition(slider);
  // The end of a drag reports the position it already reported.
  if (OptionsNumberBox* box = pages_.NumberBox(pair->box); box && box->Text() == std::to_wstring(value)) return;
  OnSlider(id, value);
}

void TfrmOptions::ShowSliderValue(int slider_id, int value) {
  const SliderPair* pair = PairOfSlider(slider_id);
  OptionsNumberBox* box = pair ? pages_.NumberBox(pair->box) : nullptr;
  if (!box) return;
  box->SetText(slider_id == kHudTrackBar7 ? BlurRadiusText(static_cast<float>(value)) : std::to_wstring(value));
}

// The common end of dragging, typing and stepping. The slider must already stand at the value,
// because ApplyGridNumbers later reads the positions from the sliders themselves.
void TfrmOptions::OnSlider(int slider_id, int value) {
  ShowSliderValue(slider_id, value);
  switch (slider_id) {
    case kHudTrackBar1:
      (void)SaveSetting(setting::CustomIconSize, value);
      // Any size set by slider is a custom one, so the fourth button is checked and the others
      // cleared. Setting a check by message sends no click, so OnRadio does not run.
      for (int i = 0; i < kIconSizeRadioCount; ++i) SetChecked(Control(kHudRadioButton4 + i), i == 3);
      launcher_.SetIconSize(value);
      break;
    case kHudTrackBar2:
    case kHudTrackBar3:
    // The grid numbers are neither saved nor laid out yet; both wait for ApplyGridNumbers.
    case kHudTrackBar6: EnableWindow(Control(kBtApplyAlign), TRUE); break;
    case kHudTrackBar4: launcher_.SetPageMargin(value); break;
    case kHudTrackBar5: launcher_.SetPageTopMargin(value); break;
    case kHudTrackBar8: launcher_.SetPageIndicatorOffset(value); break;
    case kHudTrackBar7:
      (void)SaveSetting(setting::BackgroundBlurRadius, static_cast<float>(value));
      tmblur_.SetEnabled(false);  // once, a second after the last step
      tmblur_.SetEnabled(true);
      break;
    default: break;
  }
}

// Takes the typed text over into the slider and the setting, and always leaves the box with a
// value in force. Called on focus loss and on Enter; the second call in a row finds nothing new.
void TfrmOptions::CommitNumberBox(int box_id) {
  const SliderPair* pair = PairOfBox(box_id);
  OptionsNumberBox* box = pages_.NumberBox(box_id);
  if (!pair || !box || !showing_) return;
  HWND slider = Control(pair->slider);
  const int position = SliderPosition(slider);
  if (pair->slider == kHudTrackBar7) {
    const float current = CurrentSettings().BackgroundBlurRadius;
    const std::optional<float> typed = CommitTypedBlurRadius(box->Text());
    if (typed && *typed != current) {
      // The slider gets the nearest whole step and the setting the exact number. OnSlider is
      // avoided here because it would save the slider's whole number over the typed fraction.
      SendMessageW(slider, TBM_SETPOS, TRUE, std::lround(*typed));
      (void)SaveSetting(setting::BackgroundBlurRadius, *typed);
      tmblur_.SetEnabled(false);
      tmblur_.SetEnabled(true);
    }
    // Text that gives no radius is replaced by the one in use.
    box->SetText(BlurRadiusText(typed.value_or(current)));
    return;
  }
  const SliderBinding* binding = BindingOfSlider(pair->slider);
  if (!binding) return;
  const std::optional<int> typed = CommitTypedNumber(box->Text(), binding->min, binding->max);
  if (!typed || *typed == position) {
    ShowSliderValue(pair->slider, position);  // nothing new: the value in use again
    return;
  }
  // Moving the thumb by message raises no WM_HSCROLL, so the consequences have to be started by
  // calling OnSlider.
  SendMessageW(slider, TBM_SETPOS, TRUE, *typed);
  OnSlider(pair->slider, *typed);
}

// Only the sign of the delta counts: from 50, a delta of 4 leads to 51 and one of -4 to 49. The
// limits come from the slider itself, so the blur slider is covered without a binding. At a limit
// nothing is saved again.
void TfrmOptions::StepNumberBox(HWND updown, int delta) {
  const SliderPair* pair = PairOfBox(pages_.NumberBoxOfArrows(updown));
  if (!pair || delta == 0) return;
  HWND slider = Control(pair->slider);
  const int position = SliderPosition(slider);
  const int min = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
  const int max = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
  const int value = std::clamp(position + (delta > 0 ? 1 : -1), min, max);
  if (value == position) return;
  SendMessageW(slider, TBM_SETPOS, TRUE, value);
  OnSlider(pair->slider, value);
}

// Enter leaves the focus in place, so no focus loss would commit the text. Controls other than the
// number boxes and the picture path have nothing pending.
void TfrmOptions::CommitFocused() {
  if (!showing_ || filling_) return;
  const int id = GetDlgCtrlID(GetFocus());
  if (PairOfBox(id)) CommitNumberBox(id);
  if (id == kHudTextBox1) CommitPicturePath();
}

// Takes the three grid numbers from the sliders, since moving them only enabled the button. The
// settings come first, because either way of laying out below has to use the new grid.
void TfrmOptions::ApplyGridNumbers() {
  EnableWindow(Control(kBtApplyAlign), FALSE);
  StageSetting(setting::itemCountEveryRow, SliderPosition(Control(kHudTrackBar2)));
  StageSetting(setting::rowCountEveryPage, SliderPosition(Control(kHudTrackBar3)));
  (void)SaveSetting(setting::IconVertSpace, SliderPosition(Control(kHudTrackBar6)));
  // Unsaved changes must reach the file before it is compared and read again;
  // when they cannot, the items in memory are laid out as they are.
  if (!launcher_.SaveItems()) {
    launcher_.FullRelayout();
    return;
  }
  (void)RestoreItemsSnapshot(launcher_.ItemsFile());
  // Runs whether or not the snapshot could be restored, so the new grid shows in both cases.
  launcher_.ReloadItems();
}

// Splits the control's word into key and modifiers; 0x0A2E becomes Ctrl and Delete. The
// extended-key flag is dropped here and worked out again in HotkeyControlValue.
void TfrmOptions::OnHotkeyChanged() {
  const auto value = static_cast<WORD>(SendMessageW(Control(kHotKey1), HKM_GETHOTKEY, 0, 0));
  const BYTE modifiers = HIBYTE(value);
  const Shortcut typed{(modifiers & HOTKEYF_CONTROL) != 0, (modifiers & HOTKEYF_SHIFT) != 0,
                       (modifiers & HOTKEYF_ALT) != 0, LOBYTE(value)};
  const HotkeyCapture capture = JudgeHotkeyCapture(typed, CurrentSettings().CustomHotkey);
  switch (capture.kind) {
    case HotkeyCaptureKind::Partial:
    // The control reports each change, including those in the middle of a combination. Writing to
    // it now would disturb the typing, so it is left alone.
    case HotkeyCaptureKind::Unchanged:
      return;
    case HotkeyCaptureKind::Refuse:
      ShowHotkey();
      return;
    case HotkeyCaptureKind::Unnamed:
      ShowHotkey();
      ShowMessage(kHotkeyKeyText);
      return;
    case HotkeyCaptureKind::Clear:
      (void)SaveSetting(setting::CustomHotkey, std::wstring_view());
      launcher_.ApplyActivationSettings();
      return;
    case HotkeyCaptureKind::Take:
      // Asked before anything is saved, so a combination held elsewhere leaves the stored hotkey
      // in force. The hotkey already in use does not get this far, as it counts as Unchanged.
      if (!SystemAcceptsHotkey(hwnd(), typed)) {
        ShowHotkey();
        ShowMessage(kHotkeyTakenText, capture.text);
        return;
      }
      (void)SaveSetting(setting::CustomHotkey, capture.text);
      launcher_.ApplyActivationSettings();
      return;
  }
}

CaptionFontChoice TfrmOptions::CurrentCaptionFont() const { return CaptionFontOf(CurrentSettings()); }

bool TfrmOptions::SaveCaptionFont(const CaptionFontChoice& choice) {
  bool ok = SaveCaptionFontSettings(choice);
  // The save stands before "&& ok" so that it runs even if the font settings failed; the result is
  // true only if both succeeded.
  ok = SaveSetting(setting::ShowShortcutCaption, IsChecked(Control(kHudCheckBox11))) && ok;
  launcher_.ApplyCaptionStyle();
  return ok;
}

void TfrmOptions::SelectCaptionFontClick() {
  (void)SelectCaptionFont(hwnd(), *this, launcher_.Background());
  // The window may have been closed while the font dialog was up, so its handle is asked for
  // again.
  if (hwnd()) SetForegroundWindow(hwnd());
}

// Missing files, folders and an empty path are sorted out before any decoding. The picture is then
// decoded with its side limited to 256, as the result is needed only as proof that it can be read.
bool TfrmOptions::UsablePicture(const std::wstring& path) const {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return DecodeImageFile(path, /*max_side=*/256).has_value();
}

// Serves both the check box and the button. The check box reuses a path already in the field and
// asks only if it is empty; the button asks every time. The settings are written after the picture
// has passed the test, and the refresh comes after both.
void TfrmOptions::OnCustomPicture(bool checked, bool choose_always) {
  EnableWindow(Control(kHudTextBox1), checked);
  EnableWindow(Control(kHudButton2), checked);
  if (!checked) {
    (void)SaveSetting(setting::CustomBackgroundPicture, false);
    launcher_.RefreshBackground();
    return;
  }
  std::wstring path = Trim(WindowText(Control(kHudTextBox1)));
  if (choose_always || path.empty()) {
    const std::optional<std::wstring> chosen = ChoosePictureFile(hwnd(), Translate(L"Custom Background Picture"));
    // The handle is tested as well because the dialog may have gone while the file chooser was
    // open.
    if (!hwnd() || !chosen) return;  // cancelled: nothing written, the background stays
    path = *chosen;
    filling_ = true;
    SetWindowTextW(Control(kHudTextBox1), path.c_str());
    filling_ = false;
  }
  if (!UsablePicture(path)) {
    ShowMessage(kPictureText, path);
    return;
  }
  (void)SaveSetting(setting::BackgroundPicture, path);
  (void)SaveSetting(setting::CustomBackgroundPicture, true);
  launcher_.RefreshBackground();
}

void TfrmOptions::CommitPicturePath() {
  // The message box below takes the focus and so brings a second call; picture_message_ stops it
  // before it can show the message again.
  if (picture_message_ || !showing_) return;
  HWND box = Control(kHudTextBox1);
  const std::wstring current = CurrentSettings().BackgroundPicture;
  const std::wstring path = Trim(WindowText(box));
  // An unchanged path needs no decoding, and while custom pictures are off a path in the field is
  // not taken over.
  if (path == current || !IsChecked(Control(kHudCheckBox12))) return;
  if (!path.empty() && UsablePicture(path)) {
    (void)SaveSetting(setting::BackgroundPicture, path);
    (void)SaveSetting(setting::CustomBackgroundPicture, true);
    launcher_.RefreshBackground();
    return;
  }
  // The message takes the focus: its own focus loss must not report again.
  picture_message_ = true;
  // An emptied field gets the old path back without a message; only a path that failed the test is
  // named.
  if (!path.empty()) ShowMessage(kPictureText, path);
  if (hwnd()) SetWindowTextW(box, current.c_str());
  picture_message_ = false;
}

// Buttons 3 and 4 add and remove the desktop menu item, 5 and 6 the "Send To" entries.
void TfrmOptions::OnShellEntry(int id) {
  const bool add = id == kHudButton3 || id == kHudButton5;
  const bool desktop = id == kHudButton3 || id == kHudButton4;
  const bool ok = desktop ? SetDesktopMenuEntry(add) : SetSendToEntries(add);
  if (!ok) ShowMessage(desktop ? kDesktopEntryText : kSendToText);
}

void TfrmOptions::OnLanguageChanged() {
  HWND list = Control(kCombLang);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  std::wstring name = L"Default";
  if (index >= 0) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length > 0) {
      // The list writes a closing null after the text, so the buffer is one longer than the name:
      // 8 characters for a name of 7. The resize below cuts that null off again.
      name.assign(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
      name.resize(static_cast<std::size_t>(length));
    }
  }
  // The same name does nothing; another retranslates the menus and this dialog.
  (void)SelectLanguage(name);
}

void TfrmOptions::OnMonitorChanged() {
  const int index = static_cast<int>(SendMessageW(Control(kHudStringComboBox1), CB_GETCURSEL, 0, 0));
  // No selection gives -1, which must not be stored as a screen.
  if (index < 0) return;
  (void)SaveSetting(setting::InScreenIndex, index);
  launcher_.FullRelayout();
}

void TfrmOptions::OpenWebAddress() {
  const std::wstring address = NIMBRIL_WEB_ADDRESS_WIDE;
  // The address can come from the build, so its form is checked before the shell is asked to open
  // it.
  if (!IsSafeHttpsAddress(address)) return;
  ShellExecuteW(hwnd(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace nimbril::dialogs
