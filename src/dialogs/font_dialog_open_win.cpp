#include "dialogs/font_dialog_open_win.h"

#include "app/settings_values.h"
#include "dialogs/font_dialog_win.h"

namespace nimbril::dialogs {
namespace {

class SessionApply final : public FontDialogApply {
 public:
  explicit SessionApply(CaptionFontSession& session) : session_(session) {}
  void FontDialog1Apply(TfrmFontDlg& sender) override { ok_ = session_.Apply(sender.Choice()) && ok_; }
  bool ok() const { return ok_; }

 private:
  CaptionFontSession& session_;
  bool ok_ = true;
};

}  // namespace

bool SelectCaptionFont(HWND owner, CaptionFontTarget& target, raster::SharedBitmap backdrop) {
  CaptionFontSession session(target);
  SessionApply apply(session);
  TfrmFontDlg dialog(owner, &apply, std::move(backdrop));
  if (!dialog.Create()) return false;
  dialog.Load(session.Kept());
  const FontDialogResult result = dialog.ShowModal();
  const bool finished = session.Finish(result, dialog.ApplyTag() == 1, dialog.Choice());
  return finished && apply.ok();
}

bool SaveCaptionFontSettings(const CaptionFontChoice& choice) {
  LauncherSettings clamped;
  PutCaptionFont(choice, clamped);
  bool ok = SaveSetting(setting::ShortcutCaptionFontName, clamped.ShortcutCaptionFontName);
  ok = SaveSetting(setting::ShortcutCaptionFontColor, clamped.ShortcutCaptionFontColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontSize, clamped.ShortcutCaptionFontSize) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontStyle, clamped.ShortcutCaptionFontStyle) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorder, clamped.ShortcutCaptionFontBorder) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadow, clamped.ShortcutCaptionFontShadow) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorderColor, clamped.ShortcutCaptionFontBorderColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadowColor, clamped.ShortcutCaptionFontShadowColor) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontBorderOpacity, clamped.ShortcutCaptionFontBorderOpacity) && ok;
  ok = SaveSetting(setting::ShortcutCaptionFontShadowOpacity, clamped.ShortcutCaptionFontShadowOpacity) && ok;
  return ok;
}

}  // namespace nimbril::dialogs
