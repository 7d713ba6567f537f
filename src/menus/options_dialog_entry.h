#pragma once
// Opening the options dialog from the menus, the tray and the command channel.
namespace nimbril {

class OptionsDialogEntry {
 public:
  virtual ~OptionsDialogEntry() = default;
  // Whether the dialog can be opened in this build.
  virtual bool Available() const = 0;
  // Options2Click: opens the dialog on the page of tab_index, or brings an open one
  // to the front keeping its page.
  virtual void Options2Click(int tab_index) = 0;

 protected:
  OptionsDialogEntry() = default;
  OptionsDialogEntry(const OptionsDialogEntry&) = default;
  OptionsDialogEntry& operator=(const OptionsDialogEntry&) = default;
};

// Until the options dialog joins the launcher its menu rows stay disabled; the options-dialog part will implement OptionsDialogEntry.
class NoOptionsDialogEntry final : public OptionsDialogEntry {
 public:
  bool Available() const override { return false; }
  void Options2Click(int) override {}
};

}  // namespace nimbril
