/*
 * Builds the launcher's background picture and rebuilds it when the watched wallpaper changes.
 * RefreshBackground loads a picture, decides from its source whether the timer runs, and publishes
 * the bitmap to the grid, blurred or as loaded. The timer tick and ToggleBlur both go through it.
 */
#include "view/background_refresh_win.h"

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "shell/background_picture_win.h"
#include "shell/wallpaper_win.h"
#include "toolkit/raster/background.h"
#include "toolkit/scene/image_node.h"
#include "view/grid_rounding.h"
#include "view/launcher_grid.h"
#include "view/launcher_monitor_win.h"

namespace nimbril {

BackgroundRefresher::BackgroundRefresher(LauncherGrid& grid, const LauncherState& state)
    : grid_(grid), state_(state) {
  tmwp_.SetEnabled(false);
  tmwp_.Name = L"tmwp";
  tmwp_.SetInterval(kWallpaperWatchMs);
  tmwp_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { OnWallpaperTick(); }); });
}

void BackgroundRefresher::RefreshBackground() {
  const LauncherSettings& s = CurrentSettings();
  BackgroundRequest request;
  request.custom_picture_enabled = s.CustomBackgroundPicture;
  request.custom_picture = s.BackgroundPicture;
  request.monitor = LauncherMonitorRect();
  std::optional<BackgroundPicture> loaded = LoadBackgroundPicture(request);
  if (!loaded) return;

  watching_ = WatchesWallpaper(loaded->source);
  // Remembers the wallpaper this picture came from, the state that later ticks are compared with.
  // Without a wallpaper source the timer goes off below.
  if (watching_) watch_.Remember(loaded->wallpaper);
  tmwp_.SetEnabled(watching_);

  raster::Bitmap& picture = loaded->picture;
  if (s.BackgroundBlur) {
    // Blurred small, stretched once here: a frame then only copies the result.
    const raster::Bitmap thumb =
        raster::MakeBlurredThumbnail(picture.View(), RoundHalfEven(s.BackgroundBlurRadius));
    raster::Bitmap screen(picture.Width(), picture.Height());
    if (thumb.Empty() || screen.Empty()) return;
    raster::StretchBilinear(thumb.View(), screen.View());
    grid_.bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(screen)));
  } else {
    grid_.bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(picture)));
  }
}

void BackgroundRefresher::ToggleBlur() {
  LauncherSettings& s = MutableSettings();
  // Flipped before the rebuild, because RefreshBackground reads the setting itself.
  s.BackgroundBlur = !s.BackgroundBlur;
  (void)SaveSetting(setting::BackgroundBlur, s.BackgroundBlur);  // in force even if unsaved
  RefreshBackground();
}

void BackgroundRefresher::OnWallpaperTick() {
  if (state_.closing || !watching_) return;
  // The timer rests while the wallpaper is examined and perhaps rebuilt, so the next interval
  // starts only after that work.
  tmwp_.SetEnabled(false);
  if (watch_.Tick(ObserveWallpaper())) RefreshBackground();
  // Asked again because RefreshBackground may have changed watching_: if the new picture has a
  // source that is not watched, the timer stays off.
  if (watching_) tmwp_.SetEnabled(true);
}

}  // namespace nimbril
