/*
 * Ranks the sources: the wallpaper file and then the plain colour always close the list, so it is
 * never empty and the colour is the last resort.
 */
#include "shell/background_source.h"

namespace nimbril {

std::vector<BackgroundSource> BackgroundSourcesToTry(const BackgroundSourceInputs& in) {
  std::vector<BackgroundSource> order;
  if (in.custom_picture_enabled && in.custom_picture_exists) {
    order.push_back(BackgroundSource::kCustomPicture);
  }
  if (in.desktop_capture_supported) order.push_back(BackgroundSource::kDesktopCapture);
  order.push_back(BackgroundSource::kWallpaperFile);
  order.push_back(BackgroundSource::kDesktopColor);
  return order;
}

bool WatchesWallpaper(BackgroundSource used) { return used != BackgroundSource::kCustomPicture; }

}  // namespace nimbril
