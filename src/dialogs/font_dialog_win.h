#pragma once
// TfrmFontDlg: the modal "Font Setting" dialog in which the user picks the look of
// the item captions: font name, size, style and colour, and the border and shadow
// with their colours and opacities. An ordinary system dialog with the system's
// dialog font; its example shows the caption as the launcher draws it. It writes
// no settings: "Apply" calls the opener back, and the opener reads Choice().
#include <windows.h>

#include <memory>
#include <string>

#include "base/handles_win.h"
#include "dialogs/font_dialog_colour_box_win.h"
#include "dialogs/font_dialog_example_win.h"
#include "dialogs/font_dialog_opacity_edit_win.h"
#include "dialogs/font_dialog_rules.h"
#include "dialogs/mardo_spin_edit_win.h"
#include "toolkit/host/bound_window_win.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kFontDialogClass[] = L"TfrmFontDlg";
inline constexpr int kFontDialogWidth = 412;  // client area
inline constexpr int kFontDialogHeight = 391;

// The dialog's controls, by their control ids.
enum FontDialogControl : int {
  kFontOk = IDOK,
  kFontCancel = IDCANCEL,
  kFontApply = 100,
  kEdtFont,
  kLboxFont,
  kEdtSize,
  kLboxSize,
  kChbBold,
  kChbItalic,
  kChbStrikeOut,
  kChbUnderline,
  kCbColor,
  kChbBorder,
  kColorBox1,
  kOpacityBorder,
  kChbShadow,
  kColorBox2,
  kOpacityShadow,
};

class TfrmFontDlg;

// What "Apply" calls: the opener puts the dialog's choice in force.
class FontDialogApply {
 public:
  virtual ~FontDialogApply() = default;
  virtual void FontDialog1Apply(TfrmFontDlg& sender) = 0;
};

class TfrmFontDlg {
 public:
  // `parent` is disabled while the dialog runs; `backdrop` is the launcher's
  // background, shown behind the example. `on_apply` may be null.
  TfrmFontDlg(HWND parent, FontDialogApply* on_apply, raster::SharedBitmap backdrop = {});
  ~TfrmFontDlg();
  TfrmFontDlg(const TfrmFontDlg&) = delete;
  TfrmFontDlg& operator=(const TfrmFontDlg&) = delete;

  // FormCreate: the hidden window with its controls and the system's fonts.
  [[nodiscard]] bool Create();
  // The opener's values (before ShowModal).
  void Load(const CaptionFontChoice& choice);
  // FormShow, then runs until OK, Cancel, Esc or the close button.
  FontDialogResult ShowModal();

  HWND hwnd() const { return window_.get(); }
  HWND Control(FontDialogControl id) const { return GetDlgItem(window_.get(), id); }
  // The working font with the border and shadow groups.
  const CaptionFontChoice& Choice() const { return model_->Choice(); }
  const FontDialogModel& Model() const { return *model_; }
  // The "Apply" button's Tag: 1 once "Apply" was pressed.
  int ApplyTag() const { return apply_tag_; }
  // The example's picture as last drawn.
  const raster::Bitmap& ExampleFrame() { return example_.Frame(); }

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  bool CreateControls();
  HWND AddControl(const wchar_t* window_class, DWORD style, int id, int left, int top, int width, int height,
                  DWORD ex_style = 0);
  HWND AddLabel(int left, int top, int width, int height, DWORD style = SS_LEFT);
  HWND AddGroup(int left, int top, int width, int height);
  void TranslateCaptions();
  void FormShow();
  void ShowModelState();
  void ShowFontSelection();
  void ShowSizeList();
  void Refresh();
  void OnCommand(int id, int code, HWND control);
  void OnSizeArrow();
  void OnApply();
  bool ConfirmUsableName() const;
  void EndModal(FontDialogResult result);
  static LRESULT CALLBACK FontEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR self) noexcept;

  HWND parent_;
  FontDialogApply* on_apply_;
  raster::SharedBitmap backdrop_;
  std::unique_ptr<FontDialogModel> model_;
  host::BoundWindow<TfrmFontDlg> window_{*this};
  UniqueFont dialog_font_;
  UniqueFont size_list_font_;
  TMardoSpinEdit edt_size_;
  FontDialogColourBox cb_color_;
  FontDialogColourBox color_box1_;
  FontDialogColourBox color_box2_;
  FontDialogOpacityEdit opacity_border_;
  FontDialogOpacityEdit opacity_shadow_;
  FontDialogExample example_;
  // Captions set by TranslateCaptions, by the control that shows them.
  HWND lb_font_ = nullptr, lb_size_ = nullptr, gb_style_ = nullptr, lb_color_ = nullptr;
  HWND gb_border_ = nullptr, lb_border_color_ = nullptr, lb_border_opacity_ = nullptr;
  HWND gb_shadow_ = nullptr, lb_shadow_color_ = nullptr, lb_shadow_opacity_ = nullptr;
  HWND gb_example_ = nullptr;
  int apply_tag_ = 0;
  bool showing_ = false;
  bool filling_ = false;  // the dialog sets its own controls: their notices are not the user's
  bool modal_done_ = false;
  FontDialogResult result_ = FontDialogResult::Cancel;
};

// The system's screen font families, as the dialog lists them.
std::vector<std::wstring> InstalledFontFamilies();

}  // namespace nimbril::dialogs
