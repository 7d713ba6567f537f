#pragma once
// Picture files (PNG, JPEG, BMP, GIF, TIFF, ICO …) decoded by the Windows Imaging
// Component into premultiplied BGRA bitmaps of the raster engine.
#include <optional>
#include <string>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

// The first frame at its own size; empty when the file cannot be read or decoded,
// or is too large to hold.
std::optional<raster::Bitmap> DecodePictureFile(const std::wstring& path);

// The first frame scaled to exactly width x height (high-quality filtering, so a
// large photo shrinks without aliasing and without holding its full size).
std::optional<raster::Bitmap> DecodePictureFileScaled(const std::wstring& path, int width,
                                                      int height);

}  // namespace nimbril
