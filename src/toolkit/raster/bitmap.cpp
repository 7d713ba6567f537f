/*
 * Allocates and copies pixel storage, converts between straight and premultiplied colours, and
 * cuts clipped views. Bitmap's sized constructors and ForOverwrite end in one private constructor,
 * which leaves the object empty when the size is out of range; the copying functions build on that
 * state instead of reporting errors.
 */
#include "toolkit/raster/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace nimbril::raster {
namespace {

constexpr int kMaxSide = 1 << 15;  // far beyond any screen, keeps sizes in range
constexpr std::size_t kRowAlignBytes = 64;

// The stride stays that of the parent, so the part shares its pixels and must not outlive them.
template <typename View>
View SubOf(const View& v, const IntRect& rect) {
  const IntRect r = Intersect(rect, v.Bounds());
  if (r.Empty() || v.Empty()) return {};
  View out = v;
  out.pixels = v.pixels + r.top * v.stride + r.left;
  out.width = r.Width();
  out.height = r.Height();
  return out;
}

}  // namespace

Pixel Premultiply(Argb color) {
  const std::uint32_t a = color >> 24;
  // Adding 127 rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 = 100.
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((color >> 16) & 0xFF) << 16) | (mul((color >> 8) & 0xFF) << 8) |
         mul(color & 0xFF);
}

Argb Unpremultiply(Pixel p) {
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Half the alpha is added for rounding, and the limit of 255 catches channels larger than their
  // alpha. Rounding can lose a step: 100 at alpha 128 gives 25564 / 128 = 199, not the 200 it came
  // from.
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

BitmapView BitmapView::Sub(const IntRect& rect) const { return SubOf(*this, rect); }
ConstBitmapView ConstBitmapView::Sub(const IntRect& rect) const { return SubOf(*this, rect); }

MaskView MaskView::Sub(const IntRect& rect) const {
  const IntRect r = Intersect(rect, {0, 0, width, height});
  if (r.Empty() || Empty()) return {};
  return {coverage + r.top * stride + r.left, r.Width(), r.Height(), stride};
}

// Memory from the aligned operator new must go back through the delete with the same alignment.
void Bitmap::FreeAligned::operator()(Pixel* p) const {
  ::operator delete[](p, std::align_val_t(kRowAlignBytes));
}

Bitmap::Bitmap(int width, int height) : Bitmap(width, height, true) {}

Bitmap Bitmap::ForOverwrite(int width, int height) { return Bitmap(width, height, false); }

Bitmap::Bitmap(int width, int height, bool zero) {
  // Returning here leaves the null pointer and zero sizes in place, which is what Empty() reports.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  constexpr int kPixelsPerAlign = kRowAlignBytes / sizeof(Pixel);
  // Rounds the row up to a multiple of 16 pixels, or 64 bytes: a width of 1366 gives a stride of
  // 1376.
  const std::ptrdiff_t stride = (width + kPixelsPerAlign - 1) / kPixelsPerAlign * kPixelsPerAlign;
  const std::size_t count = static_cast<std::size_t>(stride) * height;
  auto* mem = static_cast<Pixel*>(
      ::operator new[](count * sizeof(Pixel), std::align_val_t(kRowAlignBytes)));
  if (zero) std::memset(mem, 0, count * sizeof(Pixel));
  pixels_.reset(mem);
  width_ = width;
  height_ = height;
  stride_ = stride;
}

Bitmap Bitmap::Clone() const {
  Bitmap copy = ForOverwrite(width_, height_);
  // Equal widths give equal strides, so one copy takes all rows with their padding.
  if (!Empty()) std::memcpy(copy.pixels_.get(), pixels_.get(), sizeof(Pixel) * stride_ * height_);
  return copy;
}

Bitmap Bitmap::FromPremultiplied(const Pixel* pixels, int width, int height,
                                 std::ptrdiff_t stride) {
  Bitmap b(width, height);
  if (b.Empty() || pixels == nullptr) return Bitmap();
  // Copied row by row because the source stride may differ from the aligned one here.
  for (int y = 0; y < height; ++y) std::memcpy(b.Row(y), pixels + y * stride, sizeof(Pixel) * width);
  return b;
}

void Bitmap::Fill(Pixel pixel) {
  for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, pixel);
}

Mask::Mask(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  // make_unique zeroes the array. Mask rows are packed, with the width as stride.
  data_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(width) * height);
  width_ = width;
  height_ = height;
}

SharedBitmap SharedBitmap::Publish(Bitmap bitmap) {
  // Ids start at 1, so 0 is left to a default-constructed SharedBitmap.
  static std::atomic<std::uint64_t> next_id{1};
  SharedBitmap s;
  s.bitmap_ = std::make_shared<const Bitmap>(std::move(bitmap));
  // Relaxed order is enough because the counter only has to hand out distinct numbers.
  s.id_ = next_id.fetch_add(1, std::memory_order_relaxed);
  return s;
}

}  // namespace nimbril::raster
