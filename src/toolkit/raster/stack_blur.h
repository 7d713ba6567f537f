#pragma once
// Stack blur (Mario Klingemann's algorithm): a horizontal then a vertical pass, each
// weighting the pixels within radius by a triangle (1, 2, .., r+1, .., 2, 1), with
// edge pixels repeated. Works on premultiplied pixels in place.
#include "toolkit/raster/bitmap.h"

namespace nimbril::raster {

inline constexpr int kMaxStackBlurRadius = 254;

// radius < 1 leaves the bitmap unchanged; larger radii are clamped to the maximum.
void StackBlur(const BitmapView& bitmap, int radius);

}  // namespace nimbril::raster
