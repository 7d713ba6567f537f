#pragma once
// The launcher's side of the options dialog: each change the dialog makes reaches
// the part of the launcher that shows it.
#include <windows.h>

#include "dialogs/options_launcher.h"

namespace nimbril {

class ActivationTriggers;
class DisplayModes;
class LauncherControl;
class LauncherView;
class SearchPanel;
class TrayIcon;

struct OptionsLinkParts {
  HWND window;
  LauncherControl& launcher;
  LauncherView& view;
  DisplayModes& modes;
  TrayIcon& tray;
  SearchPanel* search;
};

class LauncherOptionsLink final : public dialogs::OptionsLauncher {
 public:
  explicit LauncherOptionsLink(const OptionsLinkParts& parts) : parts_(parts) {}
  // The gesture watch comes after the dialog's opener; null until then.
  void SetActivation(ActivationTriggers* activation) { activation_ = activation; }

  bool LauncherShowing() const override;
  void ToggleLauncher() override;
  void SetDeskMode(bool on) override;
  void SetFullScreenMode(bool on) override;
  void SetAutoArrangeIcons(bool on) override;
  void SetIconSize(int size) override;
  void SetPageMargin(int margin) override;
  void SetPageTopMargin(int margin) override;
  void SetPageIndicatorOffset(int offset) override;
  void ApplyCaptionStyle() override;
  void RefreshBackground() override;
  void SetTrayIconHidden(bool hidden) override;
  void FullRelayout() override;
  void ApplyActivationSettings() override;
  [[nodiscard]] bool SaveItems() override;
  std::wstring ItemsFile() const override;
  void ReloadItems() override;
  raster::SharedBitmap Background() const override;

 private:
  OptionsLinkParts parts_;
  ActivationTriggers* activation_ = nullptr;
};

}  // namespace nimbril
