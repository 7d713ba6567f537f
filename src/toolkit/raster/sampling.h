#pragma once
// Inverse mapping of target pixels into a source, in 16.16 fixed point, and the
// bilinear fetches that treat everything outside the source as transparent.
#include <cstdint>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/geometry.h"

namespace nimbril::raster::detail {

// Source position of target pixel (x0 + i, y) is (u + i du, v + i dv), 16.16.
struct RowMapping {
  std::int64_t u = 0, v = 0, du = 0, dv = 0;
};

// inverse maps target to source; the sample point is the pixel centre, and source
// pixel centres sit at integer positions.
RowMapping MapRow(const Affine& inverse, int x0, int y);

// Narrows [lo, hi) to the i with 0 <= base + i step < limit.
void RestrictRange(std::int64_t base, std::int64_t step, std::int64_t limit, int& lo, int& hi);

Pixel SampleOrTransparent(const ConstBitmapView& src, std::int64_t u, std::int64_t v);
std::uint8_t SampleCoverageOrZero(const MaskView& mask, std::int64_t u, std::int64_t v);
// The tile repeated without end.
Pixel SampleWrapped(const ConstBitmapView& tile, std::int64_t u, std::int64_t v);

// Sources this large (or larger) skip the 32-bit fixed-point fast paths.
inline constexpr int kMaxFastSourceSide = 16384;

}  // namespace nimbril::raster::detail
