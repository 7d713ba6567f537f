#pragma once
#include <windows.h>

#include <optional>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

// The desktop as it draws itself on the monitor, without its icons: the icon list is
// hidden for the moment while the desktop window prints itself. Empty when there is
// no desktop window or it cannot print. The pixels are opaque.
std::optional<raster::Bitmap> CaptureDesktop(const RECT& monitor);

// A monitor-sized picture of the desktop's plain colour (no wallpaper set).
raster::Bitmap DesktopColorPicture(int width, int height);

}  // namespace nimbril
