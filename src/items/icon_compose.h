#pragma once
// Picture geometry of the icon cache: picture thumbnails centred on a 128 px canvas
// and the 3 x 3 folder picture, with the resampling both need.
#include <span>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

inline constexpr int kThumbnailPx = 128;
inline constexpr int kFolderPicturePx = 128;
inline constexpr int kFolderCells = 9;

// Where a picture of the given size lands on the thumbnail canvas: shrunk to fit
// when larger, never enlarged, centred.
raster::IntRect PlaceThumbnail(int width, int height);

// The cell of the i-th child (0..8) on the folder picture: 26 x 26 on a 33 px
// pitch from (18, 18), filled row by row.
raster::IntRect FolderCellRect(int index);

// src resampled to width x height (area average when shrinking, bicubic when
// growing). Empty when either side is empty.
raster::Bitmap Resample(const raster::ConstBitmapView& src, int width, int height);

// Draws src over target (premultiplied source-over), scaled to fit the rectangle
// with its aspect kept, centred in it.
void DrawFitted(const raster::BitmapView& target, const raster::IntRect& rect,
                const raster::ConstBitmapView& src);

// The 128 px thumbnail of a picture.
raster::Bitmap MakeThumbnail(const raster::ConstBitmapView& picture);

// The folder picture: the background stretched to 128 x 128 and the first nine
// children in their cells. Children may be empty views (left blank).
raster::Bitmap ComposeFolderPicture(const raster::ConstBitmapView& background,
                                    std::span<const raster::ConstBitmapView> children);

}  // namespace nimbril
