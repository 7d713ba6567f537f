#pragma once
// What the pointer part needs of the launcher window and the system, done for real:
// the window's visibility, the show/hide flags, the message box, the language
// table, the message pump, the close box picture, the icon cache and the settings.
#include <windows.h>

#include "view/interaction_services.h"
#include "view/launcher_control.h"
#include "view/launcher_state.h"

namespace nimbril {

class LauncherInteractionServices final : public InteractionServices {
 public:
  LauncherInteractionServices(HWND window, const LauncherState& state, LauncherControl& launcher)
      : window_(window), state_(state), launcher_(launcher) {}

  bool LauncherShowing() const override;
  bool EffectRunning() const override { return state_.busy; }
  bool DeskMode() const override;
  void HideLauncher() override { launcher_.HideLauncher(); }
  [[nodiscard]] bool Confirm(const std::wstring& text) override;
  std::wstring Translate(std::wstring_view text) override;
  void Wait(std::uint32_t ms) override;
  raster::SharedBitmap LoadCloseBoxPicture() override;
  void RetireItemIcon(const TscItemData& item) override;
  void SaveDisableIconDragMove(bool on) override;

 private:
  HWND window_;
  const LauncherState& state_;
  LauncherControl& launcher_;
};

}  // namespace nimbril
