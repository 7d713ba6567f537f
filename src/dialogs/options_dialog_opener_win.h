#pragma once
// Options2Click for the menus, the tray and the command channel: the one options
// dialog, opened on the asked tab, or the open one brought to the front on the tab
// it shows; and what the launcher asks of it (is it showing, close it on Esc).
#include <memory>

#include "activation/options_dialog_query.h"
#include "dialogs/options_launcher.h"
#include "menus/options_dialog_entry.h"

namespace nimbril::dialogs {

class TfrmOptions;

class OptionsDialogOpener final : public OptionsDialogEntry, public OptionsDialogQuery, public OptionsDialogCloser {
 public:
  explicit OptionsDialogOpener(OptionsLauncher& launcher) : launcher_(launcher) {}
  ~OptionsDialogOpener() override;
  OptionsDialogOpener(const OptionsDialogOpener&) = delete;
  OptionsDialogOpener& operator=(const OptionsDialogOpener&) = delete;

  bool Available() const override { return true; }
  void Options2Click(int tab_index) override;
  bool OptionsShowing() const override;
  void CloseOptionsDialog() override;
  // The open dialog, or null.
  TfrmOptions* OpenDialog() const;

 private:
  OptionsLauncher& launcher_;
  TfrmOptions* dialog_ = nullptr;  // owned by the dialog keeper while open
  std::weak_ptr<const int> dialog_lifetime_;
};

}  // namespace nimbril::dialogs
