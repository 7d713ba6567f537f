#pragma once
// The notification-area icon as showing the launcher sees it: every toggle makes
// it visible again unless the user hid it.
namespace nimbril {

class TrayIconVisibility {
 public:
  virtual ~TrayIconVisibility() = default;
  virtual void ShowTrayIcon() = 0;

 protected:
  TrayIconVisibility() = default;
  TrayIconVisibility(const TrayIconVisibility&) = default;
  TrayIconVisibility& operator=(const TrayIconVisibility&) = default;
};

}  // namespace nimbril
