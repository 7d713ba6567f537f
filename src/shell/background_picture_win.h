#pragma once
// The picture behind the launcher, from the best source that works: the user's own
// picture, the desktop captured without its icons, the wallpaper file, or the
// desktop's plain colour. Always the monitor's size, premultiplied and opaque.
#include <windows.h>

#include <optional>
#include <string>

#include "shell/background_source.h"
#include "shell/wallpaper_watch.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril {

struct BackgroundRequest {
  bool custom_picture_enabled = false;  // `CustomBackgroundPicture`
  std::wstring custom_picture;          // `BackgroundPicture`
  RECT monitor{};
};

struct BackgroundPicture {
  raster::Bitmap picture;
  BackgroundSource source = BackgroundSource::kDesktopColor;
  // The wallpaper as it was when the picture was made, for the wallpaper watch.
  WallpaperObservation wallpaper;
};

// Empty only when the monitor rectangle is empty or memory runs out; the caller
// then keeps the background it has.
std::optional<BackgroundPicture> LoadBackgroundPicture(const BackgroundRequest& request);

}  // namespace nimbril
