#pragma once
// Colour adjustment applied when a control's picture is drawn.
#include "toolkit/raster/bitmap.h"

namespace nimbril::scene {

// Adds `percent` (-100..100) of full brightness to every channel, keeping each
// premultiplied channel within its alpha. 0 returns an equal copy.
raster::Bitmap AdjustBrightness(const raster::ConstBitmapView& src, int percent);

}  // namespace nimbril::scene
