// Bilinear stretch of a small picture over a large one, in two halves: each source
// row is blended across once (into 16-bit channels at every target column), then
// each target row blends the two source rows it sits between. The integer sums are
// those of Bilinear(), so the pixels are the same as sampling each one in full.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/raster/background.h"
#include "toolkit/raster/kernels.h"
#include "toolkit/raster/pixel_math.h"

namespace nimbril::raster {
namespace {

// Sample positions along an axis, clamped to the outermost pixel centres so the
// edges stay opaque; the last pair is (n-2, n-1) at full weight rather than a read
// past the end.
std::vector<detail::XSample> Positions(int src_size, int dst_size) {
  std::vector<detail::XSample> out(dst_size);
  const double scale = static_cast<double>(src_size) / dst_size;
  const std::int64_t last = static_cast<std::int64_t>(src_size - 1) << 16;
  for (int i = 0; i < dst_size; ++i) {
    std::int64_t p = std::llround(((i + 0.5) * scale - 0.5) * 65536.0);
    p = std::clamp<std::int64_t>(p, 0, last);
    int idx = static_cast<int>(p >> 16);
    int f = static_cast<int>((p >> (16 - detail::kWeightBits)) & (detail::kWeightOne - 1));
    if (src_size == 1) {
      idx = 0;
      f = 0;
    } else if (idx >= src_size - 1) {
      idx = src_size - 2;
      f = detail::kWeightOne;
    }
    out[i] = {idx, f};
  }
  return out;
}

// The horizontally blended source rows, two at a time: target rows walk down the
// source, so each source row is blended once.
class BlendedRows {
 public:
  BlendedRows(const ConstBitmapView& src, const std::vector<detail::XSample>& xs)
      : src_(src), xs_(xs), kernels_(detail::ActiveKernels()) {
    for (auto& r : rows_) r.assign(4 * xs.size(), 0);
  }

  const std::uint16_t* Get(int source_row) {
    for (int k = 0; k < 2; ++k)
      if (index_[k] == source_row) return rows_[k].data();
    // Replace the row further from where the walk is going.
    const int k = index_[0] < index_[1] ? 0 : 1;
    kernels_.horizontal_lerp(rows_[k].data(), src_.Row(source_row), xs_.data(),
                             static_cast<int>(xs_.size()));
    index_[k] = source_row;
    return rows_[k].data();
  }

 private:
  ConstBitmapView src_;
  const std::vector<detail::XSample>& xs_;
  const detail::Kernels& kernels_;
  std::vector<std::uint16_t> rows_[2];
  int index_[2] = {-1, -1};
};

}  // namespace

void StretchBilinear(const ConstBitmapView& src, const BitmapView& dst) {
  if (dst.Empty()) return;
  if (src.Empty()) {
    for (int y = 0; y < dst.height; ++y) std::fill_n(dst.Row(y), dst.width, Pixel{0});
    return;
  }
  const std::vector<detail::XSample> ys = Positions(src.height, dst.height);
  if (src.width == 1) {
    // One column: every target pixel of a row takes that row's blend of the column.
    for (int y = 0; y < dst.height; ++y) {
      const int y1 = std::min(ys[y].x + 1, src.height - 1);
      const Pixel p = detail::Bilinear(src.Row(ys[y].x)[0], src.Row(ys[y].x)[0], src.Row(y1)[0],
                                       src.Row(y1)[0], 0, ys[y].fx);
      std::fill_n(dst.Row(y), dst.width, p);
    }
    return;
  }
  const std::vector<detail::XSample> xs = Positions(src.width, dst.width);
  const detail::Kernels& k = detail::ActiveKernels();
  BlendedRows blended(src, xs);
  for (int y = 0; y < dst.height; ++y) {
    const std::uint16_t* h0 = blended.Get(ys[y].x);
    const std::uint16_t* h1 = blended.Get(std::min(ys[y].x + 1, src.height - 1));
    k.vertical_resolve(dst.Row(y), h0, h1, dst.width, static_cast<std::uint32_t>(ys[y].fx));
  }
}

}  // namespace nimbril::raster
