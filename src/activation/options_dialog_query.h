#pragma once
// Whether the options dialog is on screen: the custom hotkey keeps still then, so
// that the dialog can record a new combination.
namespace nimbril {

class OptionsDialogQuery {
 public:
  virtual ~OptionsDialogQuery() = default;
  virtual bool OptionsShowing() const = 0;

 protected:
  OptionsDialogQuery() = default;
  OptionsDialogQuery(const OptionsDialogQuery&) = default;
  OptionsDialogQuery& operator=(const OptionsDialogQuery&) = default;
};

// Until the options dialog joins the launcher it never shows; the dialog's part
// will answer instead.
class NoOptionsDialog final : public OptionsDialogQuery {
 public:
  bool OptionsShowing() const override { return false; }
};

}  // namespace nimbril
