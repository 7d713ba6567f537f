#pragma once
// The launcher's own pictures under Res\Images: the loading and default icons,
// the icon shadow, the folder tile and backdrop, the close box, the page dots and
// the search box's magnifier.
#include <string>
#include <vector>

#include "toolkit/raster/bitmap.h"

namespace nimbril::tools {

struct LauncherPicture {
  std::wstring file_name;  // with its extension
  raster::Bitmap picture;
};

std::vector<LauncherPicture> DrawLauncherPictures();

// The tray icon's pictures, one per size the shell asks for (16, 24, 32, 48, 256).
std::vector<raster::Bitmap> DrawTrayIconSizes();

}  // namespace nimbril::tools
