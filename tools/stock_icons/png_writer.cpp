/*
 * Turns a bitmap into a complete PNG file held in memory. The pixels are first laid out as
 * unfiltered RGBA rows, then deflated by zlib in one go, and finally wrapped in three chunks
 * behind the PNG signature. Nothing is written to disk here; the caller gets the bytes, or an
 * exception if the compression fails.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace nimbril::tools {
namespace {

// PNG numbers have the most significant byte first: 40 becomes 00 00 00 28 in hex.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data, so those two
// are joined before crc32 runs. The type must have four characters.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePngRgba(const raster::ConstBitmapView& picture) {
  std::string raw;
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < picture.width; ++x) {
      // PNG keeps colours that are not multiplied by alpha, so this is undone before the channels
      // are reordered from ARGB to RGBA.
      const raster::Argb c = raster::Unpremultiply(picture.Row(y)[x]);
      raw.push_back(static_cast<char>((c >> 16) & 0xFF));
      raw.push_back(static_cast<char>((c >> 8) & 0xFF));
      raw.push_back(static_cast<char>(c & 0xFF));
      raw.push_back(static_cast<char>((c >> 24) & 0xFF));
    }
  }
  // Starts as the worst-case size, so the buffer is large enough; compress2 then overwrites it
  // with the real length, which IDAT uses.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packed_size);
  if (compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("deflate failed");
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace nimbril::tools
