/*
 * Turns target pixels into 16.16 source positions and fetches blended samples there. MapRow gives
 * a row's start and step, RestrictRange cuts the row to the pixels whose positions fall in a
 * wanted interval, and the fetchers split a position into a whole pixel and a 7-bit weight.
 */
#include "toolkit/raster/sampling.h"

#include <algorithm>
#include <cmath>

#include "toolkit/raster/pixel_math.h"

namespace nimbril::raster::detail {
namespace {

// Keeps absurd transforms finite in 64 bits: positions beyond 2^34 pixels and steps
// beyond 2^24 pixels are far outside any source anyway.
std::int64_t ToFixed(double value, double limit) {
  // The limit is in fixed-point units, and clamping comes first because llround has no defined
  // result for values outside its range.
  return static_cast<std::int64_t>(std::llround(std::clamp(value * 65536.0, -limit, limit)));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  // Plain division truncates towards zero, so negatives are rounded by hand: -7 / 2 gives -4 here.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return -FloorDiv(-a, b);
}

}  // namespace

RowMapping MapRow(const Affine& inv, int x0, int y) {
  // For a picture drawn at twice its size, target pixel 0 maps to 0.5 * 0.5 - 0.5 = -0.25, between
  // the border and column 0.
  const PointF p = inv.Map({x0 + 0.5, y + 0.5});
  return {ToFixed(p.x - 0.5, 0x1p50), ToFixed(p.y - 0.5, 0x1p50), ToFixed(inv.a, 0x1p40),
          ToFixed(inv.b, 0x1p40)};
}

void RestrictRange(std::int64_t base, std::int64_t step, std::int64_t limit, int& lo, int& hi) {
  std::int64_t first = lo, end = hi;
  if (step == 0) {
    if (base < 0 || base >= limit) end = first;
  } else if (step > 0) {
    // With base -5, step 3 and limit 10 this keeps i = 2..4, at positions 1, 4 and 7; i = 5 lands
    // on the limit and is out.
    first = std::max(first, CeilDiv(-base, step));
    end = std::min(end, CeilDiv(limit - base, step));
  } else {
    const std::int64_t s = -step;
    end = std::min(end, FloorDiv(base, s) + 1);
    first = std::max(first, FloorDiv(base - limit, s) + 1);
  }
  // Clamping to the old bounds means the range never grows, and an empty result comes out as lo ==
  // hi.
  lo = static_cast<int>(std::clamp<std::int64_t>(first, lo, hi));
  hi = static_cast<int>(std::clamp<std::int64_t>(end, lo, hi));
}

Pixel SampleOrTransparent(const ConstBitmapView& src, std::int64_t u, std::int64_t v) {
  const std::int64_t x = u >> 16, y = v >> 16;
  // At -1 or at the last column one neighbour is still inside, so only positions beyond those are
  // dropped.
  if (x < -1 || y < -1 || x >= src.width || y >= src.height) return 0;
  auto at = [&](std::int64_t px, std::int64_t py) -> Pixel {
    if (px < 0 || py < 0 || px >= src.width || py >= src.height) return 0;
    return src.Row(static_cast<int>(py))[px];
  };
  // The shift rounds down for negatives too, so -0.25 is pixel -1 with weight 96 of 128.
  const auto fx = static_cast<std::uint32_t>((u >> (16 - kWeightBits)) & (kWeightOne - 1));
  const auto fy = static_cast<std::uint32_t>((v >> (16 - kWeightBits)) & (kWeightOne - 1));
  return Bilinear(at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1), fx, fy);
}

std::uint8_t SampleCoverageOrZero(const MaskView& mask, std::int64_t u, std::int64_t v) {
  const std::int64_t x = u >> 16, y = v >> 16;
  if (x < -1 || y < -1 || x >= mask.width || y >= mask.height) return 0;
  auto at = [&](std::int64_t px, std::int64_t py) -> std::uint32_t {
    if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) return 0;
    return mask.Row(static_cast<int>(py))[px];
  };
  const auto fx = static_cast<std::uint32_t>((u >> (16 - kWeightBits)) & (kWeightOne - 1));
  const auto fy = static_cast<std::uint32_t>((v >> (16 - kWeightBits)) & (kWeightOne - 1));
  return BilinearCoverage(at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1), fx, fy);
}

Pixel SampleWrapped(const ConstBitmapView& tile, std::int64_t u, std::int64_t v) {
  // The remainder takes the sign of i, hence the second step: -1 in a tile 8 wide becomes 7. The
  // tile must not be empty.
  auto wrap = [](std::int64_t i, int n) { return static_cast<int>(((i % n) + n) % n); };
  const int x = wrap(u >> 16, tile.width), y = wrap(v >> 16, tile.height);
  const int x1 = x + 1 == tile.width ? 0 : x + 1, y1 = y + 1 == tile.height ? 0 : y + 1;
  const auto fx = static_cast<std::uint32_t>((u >> (16 - kWeightBits)) & (kWeightOne - 1));
  const auto fy = static_cast<std::uint32_t>((v >> (16 - kWeightBits)) & (kWeightOne - 1));
  const Pixel* r0 = tile.Row(y);
  const Pixel* r1 = tile.Row(y1);
  return Bilinear(r0[x], r0[x1], r1[x], r1[x1], fx, fy);
}

}  // namespace nimbril::raster::detail
