#pragma once
// A plain PNG writer (32-bit RGBA, no interlace) for the build-time tools.
#include <string>

#include "toolkit/raster/bitmap.h"

namespace nimbril::tools {

std::string EncodePngRgba(const raster::ConstBitmapView& picture);

}  // namespace nimbril::tools
