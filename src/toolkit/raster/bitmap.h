#pragma once
// Pixel buffers of the software compositor. Pixels are premultiplied BGRA, 8 bits a
// channel, held as 0xAARRGGBB in a uint32_t (B first in memory on little-endian
// machines, the layout of a top-down 32-bit DIB section).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "toolkit/raster/geometry.h"

namespace nimbril::raster {

using Pixel = std::uint32_t;  // premultiplied 0xAARRGGBB
using Argb = std::uint32_t;   // straight (not premultiplied) 0xAARRGGBB, as colours are written

constexpr std::uint8_t AlphaOf(Pixel p) { return static_cast<std::uint8_t>(p >> 24); }

// Straight ARGB to premultiplied, rounding to nearest.
Pixel Premultiply(Argb color);
// Premultiplied to straight ARGB (for encoders); a transparent pixel becomes 0.
Argb Unpremultiply(Pixel pixel);

// A non-owning window on 32-bit pixels: a bitmap, a part of one, or memory the
// platform owns (a DIB section). Stride is in pixels.
struct BitmapView {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;

  bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  Pixel* Row(int y) const { return pixels + y * stride; }
  IntRect Bounds() const { return {0, 0, width, height}; }
  // The part inside rect (clipped to the view); empty when they do not meet.
  BitmapView Sub(const IntRect& rect) const;
};

struct ConstBitmapView {
  const Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;

  ConstBitmapView() = default;
  ConstBitmapView(const Pixel* p, int w, int h, std::ptrdiff_t s)
      : pixels(p), width(w), height(h), stride(s) {}
  ConstBitmapView(const BitmapView& v)  // NOLINT: a mutable view reads as well
      : pixels(v.pixels), width(v.width), height(v.height), stride(v.stride) {}

  bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  const Pixel* Row(int y) const { return pixels + y * stride; }
  IntRect Bounds() const { return {0, 0, width, height}; }
  ConstBitmapView Sub(const IntRect& rect) const;
};

// An 8-bit coverage mask (text, halo, shadow): 0 transparent, 255 opaque.
struct MaskView {
  const std::uint8_t* coverage = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // in bytes

  bool Empty() const { return coverage == nullptr || width <= 0 || height <= 0; }
  const std::uint8_t* Row(int y) const { return coverage + y * stride; }
  MaskView Sub(const IntRect& rect) const;
};

// An owned, mutable bitmap: the back buffer, a decode target, a thumbnail. Rows are
// 64-byte aligned so the SIMD kernels load whole vectors. Move-only.
class Bitmap {
 public:
  Bitmap() = default;
  // Transparent black. A non-positive or too large size gives an empty bitmap.
  Bitmap(int width, int height);

  Bitmap(Bitmap&&) noexcept = default;
  Bitmap& operator=(Bitmap&&) noexcept = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Contents left undefined, for a caller that writes every pixel at once (the
  // stretched background): saves clearing a screen's worth of memory first.
  static Bitmap ForOverwrite(int width, int height);

  Bitmap Clone() const;
  // Copies rows of straight or premultiplied 32-bit pixels in (decoders hand these).
  static Bitmap FromPremultiplied(const Pixel* pixels, int width, int height,
                                  std::ptrdiff_t stride);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::ptrdiff_t Stride() const { return stride_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  IntRect Bounds() const { return {0, 0, width_, height_}; }

  Pixel* Row(int y) { return pixels_.get() + y * stride_; }
  const Pixel* Row(int y) const { return pixels_.get() + y * stride_; }
  Pixel& At(int x, int y) { return Row(y)[x]; }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  BitmapView View() { return {pixels_.get(), width_, height_, stride_}; }
  ConstBitmapView View() const { return {pixels_.get(), width_, height_, stride_}; }

  void Fill(Pixel pixel);

 private:
  Bitmap(int width, int height, bool zero);

  struct FreeAligned {
    void operator()(Pixel* p) const;
  };
  std::unique_ptr<Pixel[], FreeAligned> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::ptrdiff_t stride_ = 0;
};

// An owned 8-bit mask, the counterpart of Bitmap for coverage.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height);  // all zero

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::ptrdiff_t Stride() const { return width_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::uint8_t* Row(int y) { return data_.get() + static_cast<std::ptrdiff_t>(y) * width_; }
  const std::uint8_t* Row(int y) const {
    return data_.get() + static_cast<std::ptrdiff_t>(y) * width_;
  }
  MaskView View() const { return {data_.get(), width_, height_, width_}; }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  int width_ = 0;
  int height_ = 0;
};

// A bitmap handed between threads: a worker decodes into a Bitmap, publishes it,
// and from then on nobody can change it, so any thread may read it without locks.
// Copies share the pixels; the last copy frees them. Id() is unique per published
// bitmap for the life of the process, so caches can key on it without the address
// being reused under them.
class SharedBitmap {
 public:
  SharedBitmap() = default;
  static SharedBitmap Publish(Bitmap bitmap);

  explicit operator bool() const { return bitmap_ != nullptr; }
  const Bitmap* get() const { return bitmap_.get(); }
  const Bitmap& operator*() const { return *bitmap_; }
  const Bitmap* operator->() const { return bitmap_.get(); }
  ConstBitmapView View() const { return bitmap_ ? bitmap_->View() : ConstBitmapView{}; }
  int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
  int Height() const { return bitmap_ ? bitmap_->Height() : 0; }
  std::uint64_t Id() const { return id_; }

  friend bool operator==(const SharedBitmap& a, const SharedBitmap& b) { return a.id_ == b.id_; }

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  std::uint64_t id_ = 0;
};

}  // namespace nimbril::raster
