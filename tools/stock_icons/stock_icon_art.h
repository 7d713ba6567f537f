#pragma once
// The program's own stock item icons, drawn with the raster engine: a coloured
// rounded tile with a white sign, one per stock name of the icon cache.
#include <string>
#include <vector>

#include "toolkit/raster/bitmap.h"

namespace nimbril::tools {

inline constexpr int kStockIconPx = 256;

struct StockIconArt {
  std::wstring name;  // file name without ".png"
  raster::Bitmap picture;
};

std::vector<StockIconArt> DrawStockIcons();

}  // namespace nimbril::tools
