/*
 * Writes an uncompressed BMP byte by byte: 54 bytes of headers, then the pixel rows.
 */
#include "support/bmp_file_win.h"

#include <cstddef>

namespace nimbril::testing {

std::string Bmp(int width, int height, const std::function<Rgb(int x, int y)>& colour) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
  const int row = (width * 3 + 3) & ~3;
  const int image = row * height;
  std::string out(54 + image, '\0');
  auto put32 = [&](std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + image);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  out[26] = 1;
  out[28] = 24;
  put32(34, image);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The file starts with the bottom row: at height 4, file row 0 asks for y = 3.
      const Rgb c = colour(x, height - 1 - y);
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + x * 3;
      out[at] = static_cast<char>(c.b);
      out[at + 1] = static_cast<char>(c.g);
      out[at + 2] = static_cast<char>(c.r);
    }
  }
  return out;
}

}  // namespace nimbril::testing
