#pragma once
// The launcher's background: the wallpaper (or the user's own picture) at the
// monitor's size, blurred on a small thumbnail and stretched once, given to bgImg;
// and the wallpaper watch `tmwp` that rebuilds it when the wallpaper changes.
#include "shell/wallpaper_watch.h"
#include "toolkit/timer.h"
#include "view/launcher_state.h"

namespace nimbril {

class LauncherGrid;

class BackgroundRefresher {
 public:
  static constexpr std::uint32_t kWallpaperWatchMs = 1500;

  BackgroundRefresher(LauncherGrid& grid, const LauncherState& state);
  BackgroundRefresher(const BackgroundRefresher&) = delete;
  BackgroundRefresher& operator=(const BackgroundRefresher&) = delete;

  // Builds the picture from the best source and hands it to bgImg. A failure keeps
  // the background there is.
  void RefreshBackground();
  // Menu "BackgroundBlur": toggles and saves the setting, then rebuilds.
  void ToggleBlur();

  bool WatchingWallpaper() const { return tmwp_.Enabled(); }

 private:
  void OnWallpaperTick();

  LauncherGrid& grid_;
  const LauncherState& state_;
  WallpaperWatch watch_;
  bool watching_ = false;
  TXTimer tmwp_;
};

}  // namespace nimbril
