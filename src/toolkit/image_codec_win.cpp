/*
 * Turns picture bytes into premultiplied bitmaps, and bitmaps into PNG bytes. DecodeImage and
 * EncodePng each open a COM scope, create a WIC factory of their own and pass it to a helper, so
 * calls share no state. Decoding chains a memory stream, a chosen frame, an optional scaler and a
 * pixel converter, and the final copy pulls the pixels through that chain. Encoding undoes the
 * premultiplication, writes a PNG into a growing memory stream and reads it back as a string. A
 * failing step ends the call with nullopt, which LoadPicture replaces with a tiny transparent
 * picture.
 */
#include "toolkit/image_codec_win.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/file_io.h"
#include "base/handles_win.h"

namespace nimbril {
namespace {

// Gives null when creation fails; the HRESULT is dropped, so callers test the pointer. COM must
// already be set up on the thread.
ComPtr<IWICImagingFactory> CreateFactory() {
  ComPtr<IWICImagingFactory> factory;
  CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                   IID_IWICImagingFactory, factory.put_void());
  return factory;
}

// The frame to show: the first one, except for icon files, whose frames are the
// sizes of one icon and the largest looks best.
ComPtr<IWICBitmapFrameDecode> PickFrame(IWICBitmapDecoder* decoder) {
  ComPtr<IWICBitmapFrameDecode> best;
  UINT count = 0;
  if (FAILED(decoder->GetFrameCount(&count)) || count == 0) return best;
  // If the container format cannot be read, the GUID stays zero, does not match the icon format,
  // and only the first frame is considered.
  GUID container{};
  decoder->GetContainerFormat(&container);
  const UINT candidates = IsEqualGUID(container, GUID_ContainerFormatIco) ? count : 1;
  UINT64 best_area = 0;
  for (UINT i = 0; i < candidates; ++i) {
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT w = 0, h = 0;
    // An unreadable frame is skipped, so one damaged icon size does not lose the others.
    if (FAILED(decoder->GetFrame(i, frame.put())) || FAILED(frame->GetSize(&w, &h))) continue;
    const UINT64 area = static_cast<UINT64>(w) * h;
    // The first readable frame is taken whatever its area; after that only a strictly larger one
    // replaces it, so the earlier of two equal sizes wins.
    if (!best || area > best_area) {
      best = frame;
      best_area = area;
    }
  }
  return best;
}

std::optional<raster::Bitmap> DecodeWithFactory(IWICImagingFactory* factory,
                                                std::string_view bytes, int max_side) {
  // The size limit also keeps the later cast of the length to DWORD lossless.
  if (bytes.empty() || bytes.size() > kMaxPictureFileBytes || max_side <= 0) return std::nullopt;
  // The stream reads the caller's bytes in place for the length of this call.
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(
          reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
          static_cast<DWORD>(bytes.size())))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                              WICDecodeMetadataCacheOnDemand, decoder.put()))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapFrameDecode> frame = PickFrame(decoder.get());
  UINT width = 0, height = 0;
  if (!frame || FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapSource> source;
  // Attach takes over a reference without adding one, so the AddRef below gives source a reference
  // of its own. Without it, frame and source would both release the same one.
  source = ComPtr<IWICBitmapSource>::Attach(frame.get());
  frame.get()->AddRef();
  const UINT longest = std::max(width, height);
  if (longest > static_cast<UINT>(max_side)) {
    // With max_side 4096, a 6000 x 3000 picture gets scale 0.6827 and becomes 4096 x 2048. The
    // minimum of 1 matters for thin pictures: 10000 x 1 would otherwise round to a height of 0.
    const double scale = static_cast<double>(max_side) / longest;
    const UINT w = std::max<UINT>(1, static_cast<UINT>(std::lround(width * scale)));
    const UINT h = std::max<UINT>(1, static_cast<UINT>(std::lround(height * scale)));
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(factory->CreateBitmapScaler(scaler.put())) ||
        FAILED(scaler->Initialize(source.get(), w, h, WICBitmapInterpolationModeFant))) {
      return std::nullopt;
    }
    // The scaler holds the frame it reads from, so source can now point at the scaler instead,
    // again with its own reference.
    source = ComPtr<IWICBitmapSource>::Attach(scaler.get());
    scaler.get()->AddRef();
    width = w;
    height = h;
  }
  // Whatever layout the file used, the converter delivers premultiplied BGRA, which is exactly how
  // raster::Pixel lies in memory.
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(source.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  raster::Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  // Bitmap refuses sides above 32768, which a caller can reach by passing a larger max_side.
  if (bitmap.Empty()) return std::nullopt;
  const UINT stride_bytes = static_cast<UINT>(bitmap.Stride() * sizeof(raster::Pixel));
  // The last row needs only its visible pixels, not the padding. For 100 x 10 the stride is 112
  // pixels or 448 bytes, giving 448 * 9 + 400 = 4432 bytes.
  const UINT buffer_bytes = stride_bytes * (height - 1) + width * sizeof(raster::Pixel);
  // A null rectangle means the whole picture. Decoding, scaling and conversion happen during this
  // copy, so damaged pixel data may fail only here.
  if (FAILED(converter->CopyPixels(nullptr, stride_bytes, buffer_bytes,
                                   reinterpret_cast<BYTE*>(bitmap.Row(0))))) {
    return std::nullopt;
  }
  return bitmap;
}

std::optional<std::string> EncodeWithFactory(IWICImagingFactory* factory,
                                             const raster::ConstBitmapView& picture) {
  if (picture.Empty()) return std::nullopt;
  // PNG keeps straight alpha.
  std::vector<raster::Argb> straight(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const raster::Pixel* row = picture.Row(y);
    for (int x = 0; x < picture.width; ++x) {
      straight[static_cast<std::size_t>(y) * picture.width + x] = raster::Unpremultiply(row[x]);
    }
  }
  ComPtr<IStream> memory;
  // TRUE ties the global memory to the stream, which frees it on its last release.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()))) return std::nullopt;
  ComPtr<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapFrameEncode> frame;
  if (FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) ||
      FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height)))) {
    return std::nullopt;
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // SetPixelFormat may replace the requested format with the nearest one the encoder supports. The
  // buffer is laid out as BGRA, so any other answer has to count as a failure.
  if (FAILED(frame->SetPixelFormat(&format)) ||
      !IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
    return std::nullopt;
  }
  // The straight copy is packed without the row padding of a Bitmap, so its stride is just four
  // bytes a pixel.
  const UINT stride = static_cast<UINT>(picture.width) * 4;
  // The order is fixed: pixels, then the frame's commit, then the encoder's. Only after the last
  // is the PNG in the stream complete.
  if (FAILED(frame->WritePixels(static_cast<UINT>(picture.height), stride,
                                stride * static_cast<UINT>(picture.height),
                                reinterpret_cast<BYTE*>(straight.data()))) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return std::nullopt;
  }
  STATSTG stat{};
  // The limit of 1 GiB keeps the size within the ULONG that Read takes.
  if (FAILED(memory->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > (1u << 30)) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
  LARGE_INTEGER start{};
  ULONG read = 0;
  // Writing left the stream position away from the start, so it is rewound first. A short read
  // counts as failure rather than returning a truncated PNG.
  if (FAILED(memory->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(memory->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
      read != bytes.size()) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<raster::Bitmap> DecodeImage(std::string_view bytes, int max_side) {
  // Declared before the factory so that it is destroyed after it: the WIC objects must be released
  // while COM is still up.
  ComApartment com;
  ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::nullopt;
  return DecodeWithFactory(factory.get(), bytes, max_side);
}

std::optional<raster::Bitmap> DecodeImageFile(const std::wstring& path, int max_side) {
  const std::optional<std::string> bytes = ReadFileBytes(path, kMaxPictureFileBytes);
  if (!bytes) return std::nullopt;
  return DecodeImage(*bytes, max_side);
}

raster::Bitmap LoadPicture(const std::wstring& path) {
  std::optional<raster::Bitmap> picture = DecodeImageFile(path);
  // Bitmap is move-only, so the pixels are moved out of the optional.
  if (picture && !picture->Empty()) return std::move(*picture);
  return raster::Bitmap(1, 1);
}

std::optional<std::string> EncodePng(const raster::ConstBitmapView& picture) {
  // Must outlive the factory, as in DecodeImage.
  ComApartment com;
  ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::nullopt;
  return EncodeWithFactory(factory.get(), picture);
}

bool SavePng(const raster::ConstBitmapView& picture, const std::wstring& path) {
  const std::optional<std::string> bytes = EncodePng(picture);
  // When encoding fails, the write is not attempted and the file is not touched.
  return bytes && WriteFileAtomic(path, *bytes);
}

}  // namespace nimbril
