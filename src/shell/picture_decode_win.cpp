/*
 * Decodes the first frame of an image file through a chain of imaging objects: decoder, frame,
 * converter to premultiplied BGRA and, for the scaled variant, a scaler. CopyOut then pulls the
 * pixels from the last link into a bitmap. A failed imaging call ends the work with an empty
 * result. Both entry points build their own factory, so calls share no state here.
 */
#include "shell/picture_decode_win.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdint>

#include "base/handles_win.h"

namespace nimbril {
namespace {

// A decoded frame larger than this is refused rather than allocated (1 GiB of pixels).
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

ComPtr<IWICImagingFactory> CreateFactory() {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.put_void()))) {
    // Callers test the pointer alone, so it must be null after a failure.
    factory.reset();
  }
  return factory;
}

// The file's first frame converted to premultiplied BGRA.
ComPtr<IWICBitmapSource> OpenPremultiplied(IWICImagingFactory* factory, const std::wstring& path) {
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.put()))) {
    return {};
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.put()))) return {};
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put()))) return {};
  if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return {};
  }
  ComPtr<IWICBitmapSource> source;
  // The result code is not looked at: a failed query leaves the pointer null, and both callers
  // check for that.
  converter->QueryInterface(IID_IWICBitmapSource, source.put_void());
  return source;
}

std::optional<raster::Bitmap> CopyOut(IWICBitmapSource* source) {
  UINT width = 0;
  UINT height = 0;
  if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0) return std::nullopt;
  // One factor is widened first so the product cannot wrap: 65536 x 65536 would give 0 in 32 bits.
  // A frame of 16384 x 16384 is exactly the limit and still passes.
  if (std::uint64_t{width} * height > kMaxPixels) return std::nullopt;
  raster::Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  if (bitmap.Empty()) return std::nullopt;
  const std::uint64_t stride_bytes = static_cast<std::uint64_t>(bitmap.Stride()) * 4;
  // The last row counts without its padding, since the buffer need not extend past its pixels. For
  // 100 x 50 pixels and a stride of 104 pixels this gives 416 * 49 + 400 = 20784 bytes.
  const std::uint64_t total_bytes = stride_bytes * (height - 1) + std::uint64_t{width} * 4;
  // CopyPixels takes 32-bit sizes, so a larger total would be cut by the cast below.
  if (total_bytes > 0xFFFFFFFFu) return std::nullopt;
  const WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  if (FAILED(source->CopyPixels(&all, static_cast<UINT>(stride_bytes),
                                static_cast<UINT>(total_bytes),
                                reinterpret_cast<BYTE*>(bitmap.Row(0))))) {
    return std::nullopt;
  }
  return bitmap;
}

}  // namespace

std::optional<raster::Bitmap> DecodePictureFile(const std::wstring& path) {
  if (path.empty()) return std::nullopt;
  // Declared before the COM pointers and therefore destroyed after them, so the interfaces are
  // released while the apartment object still exists.
  const ComApartment com;
  const ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::nullopt;
  const ComPtr<IWICBitmapSource> source = OpenPremultiplied(factory.get(), path);
  if (!source) return std::nullopt;
  return CopyOut(source.get());
}

std::optional<raster::Bitmap> DecodePictureFileScaled(const std::wstring& path, int width,
                                                      int height) {
  if (path.empty() || width <= 0 || height <= 0) return std::nullopt;
  const ComApartment com;
  const ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::nullopt;
  const ComPtr<IWICBitmapSource> source = OpenPremultiplied(factory.get(), path);
  if (!source) return std::nullopt;
  ComPtr<IWICBitmapScaler> scaler;
  if (FAILED(factory->CreateBitmapScaler(scaler.put()))) return std::nullopt;
  // The scaler works on premultiplied pixels, so the hidden colour of transparent pixels does not
  // bleed into the edges. CopyOut sees the scaled size, so the pixel limit applies to the result
  // and not to the picture in the file.
  if (FAILED(scaler->Initialize(source.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeFant))) {
    return std::nullopt;
  }
  return CopyOut(scaler.get());
}

}  // namespace nimbril
