/*
 * Keeps at most one options dialog open and answers questions about it. A click reuses the open
 * dialog or creates one, hands it to the keeper, which owns it, and then holds only a plain
 * pointer beside a weak lifetime token.
 */
#include "dialogs/options_dialog_opener_win.h"

#include "dialogs/dialog_keeper_win.h"
#include "dialogs/options_form_win.h"

namespace nimbril::dialogs {

OptionsDialogOpener::~OptionsDialogOpener() {
  // The dialog may outlive the opener in the keeper: it must not call back.
  if (TfrmOptions* open = OpenDialog()) open->on_gone = nullptr;
}

TfrmOptions* OptionsDialogOpener::OpenDialog() const {
  // The token is tested first, because dialog_ may dangle once the keeper has freed the dialog.
  return !dialog_lifetime_.expired() && dialog_ && dialog_->hwnd() ? dialog_ : nullptr;
}

bool OptionsDialogOpener::OptionsShowing() const {
  const TfrmOptions* open = OpenDialog();
  return open && open->Showing() && IsWindowVisible(open->hwnd());
}

void OptionsDialogOpener::Options2Click(int tab_index) {
  if (TfrmOptions* open = OpenDialog()) {
    if (!open->Animating()) open->BringToFront();
    return;
  }
  dialog_ = nullptr;
  auto dialog = std::make_unique<TfrmOptions>(launcher_);
  if (!dialog->Create(tab_index)) return;
  auto& kept = static_cast<TfrmOptions&>(KeepDialog(std::move(dialog)));
  dialog_ = &kept;
  dialog_lifetime_ = kept.Lifetime();
  // Set before Show, so that a close during showing is already reported.
  kept.on_gone = [this] {
    dialog_ = nullptr;
    dialog_lifetime_.reset();
  };
  kept.Show();
}

void OptionsDialogOpener::CloseOptionsDialog() {
  if (TfrmOptions* open = OpenDialog(); open && open->Showing()) open->WindowFrame1CloseClick(open->WindowFrame1());
}

}  // namespace nimbril::dialogs
