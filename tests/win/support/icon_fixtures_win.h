#pragma once
// Pictures and icons made on the spot for the icon tests.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
// A PNG of size x size pixels of one colour.
std::string SolidPng(int size, std::uint32_t color);
// The header an .ico file and an icon group resource share: reserved, type 1, count.
std::string IconDirectoryHeader(std::size_t count);
// The start both give each 32-bit image: width, height, colours, reserved, planes,
// bit count and byte size. An .ico entry goes on with the image's offset, a group
// entry with its resource id.
void AppendIconEntryStart(std::string& out, int size, std::size_t bytes);
void AppendLe16(std::string& out, unsigned value);
void AppendLe32(std::string& out, unsigned value);
// An .ico file with a PNG image per size, each filled with its own colour.
std::string MakeIcoFile(const std::vector<std::pair<int, std::uint32_t>>& sizes_and_colors);

}  // namespace nimbril::testing
