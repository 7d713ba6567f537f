#include "shell/wallpaper_watch.h"

#include "base/text.h"

namespace nimbril {

void WallpaperWatch::Remember(const WallpaperObservation& used) {
  path_ = used.path;
  size_ = used.size;
}

bool WallpaperWatch::Tick(const WallpaperObservation& now) {
  if (pending_) {
    // The rebuild reads the wallpaper afresh and remembers what it used.
    pending_ = false;
    Remember(now);
    return true;
  }
  // Paths compare as Windows compares file names.
  if (!EqualsNoCase(now.path, path_)) {
    path_ = now.path;
    size_ = now.size;
    // A missing file is only noted; the watch waits for it to appear. No path at
    // all means the wallpaper was switched off, which changes the desktop too.
    pending_ = now.size.has_value() || now.path.empty();
    return false;
  }
  if (now.size.has_value() && now.size != size_) {
    size_ = now.size;
    pending_ = true;
  }
  return false;
}

}  // namespace nimbril
