#pragma once
// A calm landscape of our own drawing for a test machine's desktop: an evening sky,
// a soft sun, drifting light spots and layered hills over a lake.
#include "toolkit/raster/bitmap.h"

namespace nimbril::tools {

raster::Bitmap DrawWallpaper(int width, int height);

}  // namespace nimbril::tools
