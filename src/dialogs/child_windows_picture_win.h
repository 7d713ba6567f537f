#pragma once
// A dialog's picture with its system controls: the scene's pixels under them, and
// each visible child window printed (PrintWindow) where it sits.
#include <windows.h>

#include "toolkit/raster/bitmap.h"

namespace nimbril::dialogs {

// The client-sized picture with the children drawn over it, opaque. Children that
// cannot be printed leave the picture beneath them as it was.
raster::Bitmap PictureWithChildWindows(HWND window, const raster::Bitmap& client_picture);

}  // namespace nimbril::dialogs
