#pragma once
// Pictures and icons made on the spot for the icon tests.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/handles_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::testing {

// Straight ARGB colour of pixel (x, y).
using PixelFn = std::function<std::uint32_t(int x, int y)>;

raster::Bitmap MakePicture(int width, int height, const PixelFn& color);
// An icon of the given size whose colour bitmap holds the pixels; the mask marks
// as visible the pixels for which visible(x, y) holds.
UniqueIcon MakeIcon(int size, const PixelFn& color, const std::function<bool(int, int)>& visible);
// Bytes of the picture in a WIC container (GUID_ContainerFormatPng, Bmp, Tiff, Gif).
std::string EncodeAs(const GUID& container, const raster::Bitmap& picture);
// A GIF of two colours (straight 0xRRGGBB) where left(x, y) picks the first.
std::string MakeTwoColourGif(int width, int height, std::uint32_t first, std::uint32_t second,
                             const std::function<bool(int, int)>& left);
// An .ico file with a PNG image per size, each filled with its own colour.
std::string MakeIcoFile(const std::vector<std::pair<int, std::uint32_t>>& sizes_and_colors);

}  // namespace nimbril::testing
