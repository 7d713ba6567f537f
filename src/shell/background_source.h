#pragma once
// Where the launcher's background picture comes from.
#include <vector>

namespace nimbril {

enum class BackgroundSource {
  kCustomPicture,   // the user's own picture file
  kDesktopCapture,  // the desktop as it draws itself, without its icons
  kWallpaperFile,   // the system's wallpaper file
  kDesktopColor,    // no wallpaper at all: the desktop's plain colour
};

struct BackgroundSourceInputs {
  bool custom_picture_enabled = false;
  bool custom_picture_exists = false;
  bool desktop_capture_supported = false;  // Windows Vista or later
};

// The sources to try, best first; the caller takes the first that yields a picture.
// A custom picture that cannot be read falls back to the desktop like a missing one.
std::vector<BackgroundSource> BackgroundSourcesToTry(const BackgroundSourceInputs& in);

// Whether the wallpaper watch runs after a picture came from `used`: only while the
// picture follows the desktop.
bool WatchesWallpaper(BackgroundSource used);

}  // namespace nimbril
