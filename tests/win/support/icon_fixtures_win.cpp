/*
 * Makes pictures, icon handles and encoded image files in memory, so that tests need no files on
 * disk. The pixels come from functions or single colours given as 0xAARRGGBB without premultiplied
 * alpha, while raster bitmaps hold them premultiplied. Other formats go through the Windows
 * imaging encoders, but the GIF and the ICO container are put together by hand. An ICO file is
 * built in steps that depend on each other: header, one entry for each image, then the images in
 * the same order.
 */
#include "support/icon_fixtures_win.h"

#include <wincodec.h>

#include <vector>

#include "toolkit/image_codec_win.h"

namespace nimbril::testing {

raster::Bitmap MakePicture(int width, int height, const PixelFn& color) {
  raster::Bitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) b.At(x, y) = raster::Premultiply(color(x, y));
  }
  return b;
}

UniqueIcon MakeIcon(int size, const PixelFn& color, const std::function<bool(int, int)>& visible) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  // A negative height makes the rows run from the top down, so y = 0 is the top row in the loop
  // below.
  header.bV5Height = -size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_RGB;
  void* bits = nullptr;
  WindowDc screen(nullptr);
  UniqueBitmap color_bitmap(CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&header),
                                             DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color_bitmap || !bits) return {};
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < size; ++y) {
    // Rows of 4-byte pixels need no padding, so a pixel's index is simply y * size + x.
    for (int x = 0; x < size; ++x) pixels[y * size + x] = color(x, y);
  }
  // The pixels were written directly to memory, so GDI's queued work is finished before it uses
  // the bitmap.
  GdiFlush();
  // For example, 16 pixels take 2 bytes, 17 take 4 and 48 take 6.
  const int mask_stride = ((size + 15) / 16) * 2;  // monochrome rows are WORD-aligned
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(mask_stride) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // A set mask bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets
      // 0x20 in byte 1.
      if (!visible(x, y)) mask[static_cast<std::size_t>(y) * mask_stride + x / 8] |= 0x80 >> (x % 8);
    }
  }
  UniqueBitmap mask_bitmap(CreateBitmap(size, size, 1, 1, mask.data()));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color_bitmap.get();
  info.hbmMask = mask_bitmap.get();
  // CreateIconIndirect copies both bitmaps, so they can be released when this function returns.
  return UniqueIcon(CreateIconIndirect(&info));
}

std::string EncodeAs(const GUID& container, const raster::Bitmap& picture) {
  // Declared before the COM pointers so that it is destroyed after they have let go of their
  // objects.
  ComApartment com;
  ComPtr<IWICImagingFactory> factory;
  CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                   factory.put_void());
  ComPtr<IStream> memory;
  // TRUE lets the stream free its memory when it is released.
  CreateStreamOnHGlobal(nullptr, TRUE, memory.put());
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  if (!factory || !memory || FAILED(factory->CreateEncoder(container, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(picture.Width(), picture.Height()))) {
    return {};
  }
  // Opaque pictures go in as 24-bit BGR, which every encoder accepts.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The encoder may replace the format with the nearest one it supports, so the pixel size below
  // is taken from what comes back.
  frame->SetPixelFormat(&format);
  const int bytes_per_pixel = IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) ||
                                      IsEqualGUID(format, GUID_WICPixelFormat32bppBGR)
                                  ? 4
                                  : 3;
  // Rows are rounded up to 4 bytes: 5 pixels of 3 bytes take 16, of 4 bytes take 20.
  const UINT stride = static_cast<UINT>((picture.Width() * bytes_per_pixel + 3) & ~3);
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * picture.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // The encoder gets colours without premultiplied alpha, lowest byte first, which is blue.
      const std::uint32_t p = raster::Unpremultiply(picture.At(x, y));
      BYTE* out = rows.data() + static_cast<std::size_t>(y) * stride + x * bytes_per_pixel;
      out[0] = static_cast<BYTE>(p);
      out[1] = static_cast<BYTE>(p >> 8);
      out[2] = static_cast<BYTE>(p >> 16);
      if (bytes_per_pixel == 4) out[3] = static_cast<BYTE>(p >> 24);
    }
  }
  // The frame has to be committed before the encoder, which then completes the file in the stream.
  if (FAILED(frame->WritePixels(picture.Height(), stride, static_cast<UINT>(rows.size()), rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return {};
  }
  STATSTG stat{};
  memory->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
  LARGE_INTEGER start{};
  ULONG read = 0;
  // Writing has moved the stream's position, so it goes back to the start before the read.
  memory->Seek(start, STREAM_SEEK_SET, nullptr);
  memory->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

std::string MakeTwoColourGif(int width, int height, std::uint32_t first, std::uint32_t second,
                             const std::function<bool(int, int)>& left) {
  std::string gif = "GIF89a";
  auto put16 = [&](unsigned v) {
    gif.push_back(static_cast<char>(v & 0xFF));
    gif.push_back(static_cast<char>(v >> 8));
  };
  put16(static_cast<unsigned>(width));
  put16(static_cast<unsigned>(height));
  // The explicit length keeps the two zero bytes, which would otherwise end the string.
  gif += std::string("\x80\x00\x00", 3);  // global table of 2 colours
  for (std::uint32_t c : {first, second}) {
    gif.push_back(static_cast<char>(c >> 16));
    gif.push_back(static_cast<char>(c >> 8));
    gif.push_back(static_cast<char>(c));
  }
  gif.push_back(',');
  put16(0);
  put16(0);
  put16(static_cast<unsigned>(width));
  put16(static_cast<unsigned>(height));
  gif.push_back(0);
  gif.push_back(2);  // minimum code size: 3-bit codes, clear = 4, end = 5
  // A clear code before every two pixels keeps the codes at 3 bits.
  std::vector<int> codes;
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The count runs on across row ends. Four pixels a, b, c, d become the codes 4 a b 4 c d,
      // and the end code 5 follows the last pixel.
      if (n++ % 2 == 0) codes.push_back(4);
      codes.push_back(left(x, y) ? 0 : 1);
    }
  }
  codes.push_back(5);
  std::string data;
  unsigned bits = 0, count = 0;
  for (int code : codes) {
    // Codes are packed from the lowest bit up. The codes 4, 0, 1 give 4 + (1 << 6) = 0x44 as the
    // first byte, and one bit is carried over to the next.
    bits |= static_cast<unsigned>(code) << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  }
  // The last bits go out as a byte filled up with zeros.
  if (count > 0) data.push_back(static_cast<char>(bits & 0xFF));
  // A length byte precedes each block, so a block holds at most 255 bytes: 300 bytes become blocks
  // of 255 and 45.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    gif.push_back(static_cast<char>(block.size()));
    gif += block;
  }
  // An empty block ends the image data, and the semicolon ends the file.
  gif.push_back(0);
  gif.push_back(';');
  return gif;
}

std::string SolidPng(int size, std::uint32_t color) {
  const raster::Bitmap b = MakePicture(size, size, [color](int, int) { return color; });
  return *EncodePng(b.View());
}

void AppendLe16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void AppendLe32(std::string& out, unsigned value) {
  AppendLe16(out, value & 0xFFFF);
  AppendLe16(out, value >> 16);
}

// Gives the 6 bytes that open an ICO file; the 1 marks the contents as icons, not cursors.
std::string IconDirectoryHeader(std::size_t count) {
  std::string header;
  AppendLe16(header, 0);
  AppendLe16(header, 1);
  AppendLe16(header, static_cast<unsigned>(count));
  return header;
}

// Writes the first 12 of an entry's 16 bytes. The caller must append the 4-byte offset of the
// image right after it.
void AppendIconEntryStart(std::string& out, int size, std::size_t bytes) {
  // 256 pixels is written as 0.
  out.push_back(static_cast<char>(size >= 256 ? 0 : size));
  out.push_back(static_cast<char>(size >= 256 ? 0 : size));
  out.push_back(0);
  out.push_back(0);
  AppendLe16(out, 1);
  AppendLe16(out, 32);
  AppendLe32(out, static_cast<unsigned>(bytes));
}

std::string MakeIcoFile(const std::vector<std::pair<int, std::uint32_t>>& sizes_and_colors) {
  std::vector<std::string> images;
  for (const auto& [size, color] : sizes_and_colors) images.push_back(SolidPng(size, color));
  std::string file = IconDirectoryHeader(images.size());
  // The images start after the header and all the entries: with two images, the first is at 6 + 32
  // = 38.
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    AppendIconEntryStart(file, sizes_and_colors[i].first, images[i].size());
    AppendLe32(file, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  // Must follow the order of the entries, because the offsets were added up in that order.
  for (const auto& image : images) file += image;
  return file;
}

}  // namespace nimbril::testing
