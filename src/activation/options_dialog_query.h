#pragma once
// Whether the options dialog is on screen: the custom hotkey keeps still then, so
// that the dialog can record a new combination; and Esc closes it.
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

// Esc anywhere in the program closes the options dialog while it shows.
class OptionsDialogCloser {
 public:
  virtual ~OptionsDialogCloser() = default;
  virtual void CloseOptionsDialog() = 0;

 protected:
  OptionsDialogCloser() = default;
  OptionsDialogCloser(const OptionsDialogCloser&) = default;
  OptionsDialogCloser& operator=(const OptionsDialogCloser&) = default;
};

// For a launcher without its scene: no dialog ever shows.
class NoOptionsDialog final : public OptionsDialogQuery {
 public:
  bool OptionsShowing() const override { return false; }
};

}  // namespace nimbril
