#pragma once
// The options dialog's system controls: the tab control with six pages, and on each
// page its check boxes, radio buttons, sliders with number boxes, lists, buttons and
// the hotkey box, made from one table. Each page is a child window of its own that
// passes its controls' notifications on to the dialog.
#include <windows.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles_win.h"
#include "dialogs/options_number_box_win.h"

namespace nimbril::dialogs {

inline constexpr int kOptionsTabCount = 6;
inline constexpr std::array<const wchar_t*, kOptionsTabCount> kOptionsTabCaptions = {
    L"General", L"Layout", L"Activation", L"Appearance", L"Others", L"About"};

// The controls' ids (none is IDOK or IDCANCEL, which Enter and Esc send).
enum OptionsControl : int {
  kTabControl = 1000,
  // General
  kChbAutorun = 1100,
  kHudCheckBox2,
  kHudCheckBox1,
  kHudCheckBox3,
  kHudCheckBox17,
  kHudCheckBox5,
  kHudCheckBox13,
  kLblLanguage,
  kCombLang,
  kGrpFadeIn,
  kHudRadioButton1,
  kHudRadioButton2,
  kHudRadioButton3,
  // Layout
  kHudCheckBox23 = 1200,
  kHudCheckBox6,
  kGrpIconSize,
  kHudRadioButton4,
  kHudRadioButton5,
  kHudRadioButton6,
  kHudRadioButton7,
  kHudTrackBar1,
  kEdtSize,
  kGrpNumbers,
  kLblPerRow,
  kHudTrackBar2,
  kHudNumberBox1,
  kLblRows,
  kHudTrackBar3,
  kHudNumberBox2,
  kLblRowDistance,
  kHudTrackBar6,
  kHudNumberBox5,
  kBtApplyAlign,
  kGrpMargins,
  kLblHorz,
  kHudTrackBar4,
  kHudNumberBox3,
  kLblTop,
  kHudTrackBar5,
  kHudNumberBox4,
  kLblIndicator,
  kHudTrackBar8,
  kHudNumberBox7,
  // Activation
  kLblHotKey = 1300,
  kHudCheckBox8,
  kHudCheckBox9,
  kHudCheckBox10,
  kHudCheckBox14,
  kHotKey1,
  kLblHotMouse,
  kCombHotkeyMouse,
  kLblHotCorner,
  kCombMouseOnCorner,
  kHudCheckBox7,
  // Appearance
  kGrpCaption = 1400,
  kHudCheckBox11,
  kHudCheckBox20,
  kHudCheckBox21,
  kLblCaptionFont,
  kHudButton1,
  kGrpBackground,
  kHudCheckBox4,
  kLblBlur,
  kHudTrackBar7,
  kHudNumberBox6,
  kHudCheckBox12,
  kHudTextBox1,
  kHudButton2,
  kHudCheckBox16,
  kHudCheckBox22,
  // Others
  kHudButton3 = 1500,
  kHudButton4,
  kHudButton5,
  kHudButton6,
  kHudCheckBox15,
  kHudCheckBox18,
  kHudCheckBox19,
  kLblScreen,
  kHudStringComboBox1,
  // About
  kTkxText1 = 1600,
  kHudLabel10,
  kHudMemo1,
};

enum class OptionsControlKind { CheckBox, Radio, Group, Label, Button, DropList, Slider, NumberBox, HotKey, Edit,
                                Title, Link, Memo };

struct OptionsControlEntry {
  int id;
  int tab;
  OptionsControlKind kind;
  std::wstring_view name;     // the control's name, which the settings rules know it by
  std::wstring_view caption;  // English, the language table's key; empty for none
  int left, top, width, height;
  bool group_start = false;   // the first radio button of a group
  bool hidden = false;
};

std::span<const OptionsControlEntry> OptionsControlTable();
const OptionsControlEntry* FindOptionsControl(int id);

// A slider and its number box.
struct SliderPair {
  int slider;
  int box;
};
std::span<const SliderPair> OptionsSliderPairs();
const SliderPair* PairOfSlider(int slider_id);
const SliderPair* PairOfBox(int box_id);

class OptionsPages {
 public:
  OptionsPages() = default;
  OptionsPages(const OptionsPages&) = delete;
  OptionsPages& operator=(const OptionsPages&) = delete;

  // The tab control in `tab_rect` of the dialog's client area, its pages and their
  // controls, in the dialog font; false when the system refused one.
  [[nodiscard]] bool Create(HWND dialog, const RECT& tab_rect);
  HWND Tab() const { return tab_; }
  HWND Page(int index) const;
  HWND Control(int id) const;
  OptionsNumberBox* NumberBox(int box_id);
  // The number box whose arrows these are, or null.
  int NumberBoxOfArrows(HWND updown) const;
  // Shows the page of the tab and hides the others.
  void ShowPage(int index);
  // The "About" title in its own large font.
  void SetTitleFont(const wchar_t* face);

 private:
  [[nodiscard]] bool CreateControl(const OptionsControlEntry& entry);

  HWND dialog_ = nullptr;
  HWND tab_ = nullptr;  // children of the dialog: they go with its window
  std::array<HWND, kOptionsTabCount> pages_{};
  std::vector<std::pair<int, HWND>> controls_;
  std::vector<std::pair<int, std::unique_ptr<OptionsNumberBox>>> boxes_;
  UniqueFont font_;
  UniqueFont title_font_;
};

}  // namespace nimbril::dialogs
