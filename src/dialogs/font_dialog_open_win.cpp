/*
 * Runs the caption font dialog from loading to saving. SelectCaptionFont loads the dialog with the
 * session's kept look, passes each "Apply" on through SessionApply, and lets the session's Finish
 * settle the outcome by result and use of "Apply". SaveCaptionFontSettings writes one choice as
 * ten separate settings.
 */
#include "dialogs/font_dialog_open_win.h"

#include "app/settings_values.h"
#include "dialogs/font_dialog_win.h"

namespace nimbril::dialogs {
namespace {

class SessionApply final : public FontDialogApply {
 public:
  explicit SessionApply(CaptionFontSession& session) : session_(session) {}
  // Apply stands first so that it runs even after an earlier failure; ok_ stays false once any
  // call has failed.
  void FontDialog1Apply(TfrmFontDlg& sender) override { ok_ = session_.Apply(sender.Choice()) && ok_; }
  bool ok() const { return ok_; }

 private:
  CaptionFontSession& session_;
  bool ok_ = true;
};

}  // namespace

bool SelectCaptionFont(HWND owner, CaptionFontTarget& target, raster::SharedBitmap backdrop) {
  // The order matters: the dialog points to apply, which refers to session, and locals are
  // destroyed in reverse.
  CaptionFontSession session(target);
  SessionApply apply(session);
  TfrmFontDlg dialog(owner, &apply, std::move(backdrop));
  if (!dialog.Create()) return false;
  dialog.Load(session.Kept());
  const FontDialogResult result = dialog.ShowModal();
  // Finish runs before the earlier "Apply" results are looked at, so a failed one does not stop
  // the final save or restore.
  const bool finished = session.Finish(result, dialog.ApplyTag() == 1, dialog.Choice());
  return finished && apply.ok();
}

bool SaveCaptionFontSettings(const CaptionFontChoice& choice) {
  // Only a carrier that brings the choice into the settings' form; its other fields are not saved.
  LauncherSettings values;
  PutCaptionFont(choice, values);
  bool ok = SaveSetting(setting::ShortcutCaptionFontName, values.ShortcutCaptionFontName);
  // The save is the left operand, so one failure does not keep the remaining values from being
  // written.
  ok = SaveSetting(setting::ShortcutCaptionFontColor, values.ShortcutCaptionFontColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontSize, values.ShortcutCaptionFontSize) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontStyle, values.ShortcutCaptionFontStyle) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorder, values.ShortcutCaptionFontBorder) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadow, values.ShortcutCaptionFontShadow) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorderColor, values.ShortcutCaptionFontBorderColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadowColor, values.ShortcutCaptionFontShadowColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorderOpacity, values.ShortcutCaptionFontBorderOpacity) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadowOpacity, values.ShortcutCaptionFontShadowOpacity) && ok;
  return ok;
}

}  // namespace nimbril::dialogs
