#pragma once
// What the options dialog asks of the launcher while the user changes a setting:
// the launcher puts the new value on screen. The setters put their value in force
// and write it, as the launcher's own menus and keys do; the rest show values the
// dialog has written already.
#include <string>

#include "toolkit/raster/bitmap.h"

namespace nimbril::dialogs {

class OptionsLauncher {
 public:
  virtual ~OptionsLauncher() = default;

  virtual bool LauncherShowing() const = 0;
  virtual void ToggleLauncher() = 0;
  virtual void SetDeskMode(bool on) = 0;
  virtual void SetFullScreenMode(bool on) = 0;
  // The launcher's own "Auto Arrange Icons" switch.
  virtual void SetAutoArrangeIcons(bool on) = 0;
  virtual void SetIconSize(int size) = 0;
  virtual void SetPageMargin(int margin) = 0;
  virtual void SetPageTopMargin(int margin) = 0;
  virtual void SetPageIndicatorOffset(int offset) = 0;
  // Every caption restyled from the caption settings (and the icon cursor).
  virtual void ApplyCaptionStyle() = 0;
  virtual void RefreshBackground() = 0;
  virtual void SetTrayIconHidden(bool hidden) = 0;
  // The monitor changed: the window, the background and the layout again.
  virtual void FullRelayout() = 0;
  // The gestures and the custom hotkey from the settings in force.
  virtual void ApplyActivationSettings() = 0;

  // The items file with every change saved in it; false when it could not be saved.
  [[nodiscard]] virtual bool SaveItems() = 0;
  virtual std::wstring ItemsFile() const = 0;
  // Everything rebuilt from the items file, for the new grid numbers.
  virtual void ReloadItems() = 0;
  // The launcher's background picture, for previews.
  virtual raster::SharedBitmap Background() const = 0;

 protected:
  OptionsLauncher() = default;
  OptionsLauncher(const OptionsLauncher&) = default;
  OptionsLauncher& operator=(const OptionsLauncher&) = default;
};

}  // namespace nimbril::dialogs
