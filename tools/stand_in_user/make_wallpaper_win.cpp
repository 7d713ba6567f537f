// Draws the stand-in user's desktop picture as a 24-bit BMP (the format every
// desktop reads):
//   make_wallpaper.exe <file.bmp> [width height]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/file_io.h"
#include "wallpaper_art.h"

namespace {

// Appends the lowest bytes of value, least significant first, which is the order BMP fields use:
// Put(out, 54, 4) gives 36 00 00 00 in hex.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodeBmp24(const nimbril::raster::Bitmap& picture) {
  const int width = picture.Width();
  const int height = picture.Height();
  // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes of colour: 15 + 3
  // = 18, and clearing the low two bits gives 16, so each row ends in one zero byte.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t data_size = stride * static_cast<std::uint32_t>(height);
  std::string out;
  out.reserve(54 + data_size);
  out += "BM";
  Put(out, 54 + data_size, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, static_cast<std::uint32_t>(height), 4);  // bottom-up
  Put(out, 1, 2);
  Put(out, 24, 2);
  Put(out, BI_RGB, 4);
  Put(out, data_size, 4);
  Put(out, 2835, 4);  // 72 dpi
  Put(out, 2835, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  // The positive height in the header promises the bottom row first, so the rows are walked
  // backwards. Writing three bytes of each pixel drops the alpha in its top byte.
  for (int y = height - 1; y >= 0; --y) {
    const nimbril::raster::Pixel* row = picture.Row(y);
    for (int x = 0; x < width; ++x) Put(out, row[x], 3);  // blue, green, red
    out.append(stride - static_cast<std::uint32_t>(width) * 3, '\0');
  }
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 4) {
    std::fwprintf(stderr, L"usage: make_wallpaper <file.bmp> [width height]\n");
    return 2;
  }
  try {
    const int width = argc == 4 ? _wtoi(argv[2]) : 1920;
    const int height = argc == 4 ? _wtoi(argv[3]) : 1080;
    // _wtoi gives 0 for text that is no number, so that is turned away here too. The upper limit
    // keeps EncodeBmp24's 32-bit sizes from wrapping: 16384 x 16384 takes 805306368 bytes of
    // pixels.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 2;
    const nimbril::raster::Bitmap picture = nimbril::tools::DrawWallpaper(width, height);
    if (picture.Empty() || !nimbril::WriteFileAtomic(argv[1], EncodeBmp24(picture))) {
      std::fwprintf(stderr, L"cannot write %ls\n", argv[1]);
      return 1;
    }
    return 0;
  } catch (...) {
    return 1;
  }
}
