/*
 * Builds the shared content of a dialog on top of TfrmCloseAni: a root node, a draggable frame
 * with a translated title, and a close click passed on to WindowFrame1CloseClick. FormCreate also
 * registers a language handler that renews the captions, and FormDestroy or the destructor removes
 * it.
 */
#include "dialogs/show_setting_base_win.h"

#include "app/language.h"
#include "app/settings_values.h"
#include "dialogs/dialog_placement_win.h"

namespace nimbril::dialogs {

TfrmShowSettingBase::~TfrmShowSettingBase() {
  // Covers a form destroyed without FormDestroy, which sets the handle to 0. The handler captures
  // this, so it must not outlive the object.
  if (language_handler_) RemoveLanguageChangedHandler(language_handler_);
}

host::SceneWindowOptions TfrmShowSettingBase::CreateParams(int client_width, int client_height,
                                                           const std::wstring& caption) const {
  host::SceneWindowOptions options = TfrmCloseAni::CreateParams(client_width, client_height, caption);
  // Replaces what the base chose: without an owner the window is not held above another one.
  options.ex_style = 0;
  options.owner = nullptr;
  return options;
}

void TfrmShowSettingBase::FormCreate() {
  TfrmCloseAni::FormCreate();
  scene::Node& root = GetScene().Root();
  root_ = &root.Add<scene::Node>();
  root_->SetName(L"Root1");
  root_->SetAlign(scene::Align::Client);
  frame_ = &root_->Add<TkxHudFrame>();
  frame_->SetName(L"WindowFrame1");
  frame_->SetAlign(scene::Align::Client);
  frame_->SetTitle(Translate(kShowSettingBaseCaption));
  frame_->SetAllowDrag(true);
  frame_->on_close_click = [this](scene::Node& sender) { WindowFrame1CloseClick(sender); };
  TranslateCaptions();
  language_handler_ = AddLanguageChangedHandler([this] {
    if (frame_) frame_->SetTitle(Translate(kShowSettingBaseCaption));
    TranslateCaptions();
  });
}

void TfrmShowSettingBase::FormDestroy() {
  if (language_handler_) RemoveLanguageChangedHandler(language_handler_);
  language_handler_ = 0;
  TfrmCloseAni::FormDestroy();
}

void TfrmShowSettingBase::FormShow() {
  TfrmCloseAni::FormShow();
  const bool desk_mode = CurrentSettings().IsDeskMode;
  ShowWindow(hwnd(), SW_SHOW);
  // The zeros are ignored because of the two flags; the call changes just the stacking order, and
  // is left out in desk mode.
  if (!desk_mode) SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CentreOnLauncherMonitor(hwnd());
  KestrixMain1().TakeKeyboardFocus();
}

bool TfrmShowSettingBase::DragsWindowAt(scene::PointF client_point) const {
  // Before FormCreate there is no frame, and so nothing to drag by.
  return frame_ && frame_->DragsWindowAt(client_point);
}

}  // namespace nimbril::dialogs
