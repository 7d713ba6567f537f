#pragma once
// Pictures in and out through the Windows Imaging Component: PNG, JPEG, BMP, GIF,
// TIFF and ICO decoded straight into premultiplied BGRA bitmaps, and PNG encoded
// from them. Usable from any thread; each call sets up COM for itself when the
// thread has not.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

// Pictures are decoded at most this large on a side; larger ones are scaled down
// while decoding, so a huge or lying file never needs a huge buffer.
inline constexpr int kMaxDecodeSide = 4096;
// Files larger than this are not read at all.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// The first frame (for an icon file its largest image), scaled down to fit
// max_side when larger. nullopt when the bytes are not a picture WIC can read.
std::optional<raster::Bitmap> DecodeImage(std::string_view bytes, int max_side = kMaxDecodeSide);
std::optional<raster::Bitmap> DecodeImageFile(const std::wstring& path,
                                              int max_side = kMaxDecodeSide);

// For showing: a missing or broken file gives a transparent 1 x 1 picture.
raster::Bitmap LoadPicture(const std::wstring& path);

// PNG bytes of the picture (32-bit with alpha); nullopt when encoding fails.
std::optional<std::string> EncodePng(const raster::ConstBitmapView& picture);
// EncodePng written atomically; false leaves any old file as it was.
[[nodiscard]] bool SavePng(const raster::ConstBitmapView& picture, const std::wstring& path);

}  // namespace nimbril
