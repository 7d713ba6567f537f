#pragma once
// Per-pixel arithmetic shared by the scalar kernels and the edge pixels of the
// vector kernels. Every vector kernel computes exactly these values, so the paths
// agree bit for bit.
#include <algorithm>
#include <cstdint>

#include "toolkit/raster/bitmap.h"

namespace nimbril::raster::detail {

// Bilinear weights carry 7 bits (0..128) so that a vertical blend of 8-bit channels
// fits a signed 16-bit lane.
inline constexpr int kWeightBits = 7;
inline constexpr int kWeightOne = 1 << kWeightBits;

// x / 255 rounded to nearest, for x <= 65535 - 128.
inline std::uint32_t Div255(std::uint32_t x) { return ((x + 128) * 257) >> 16; }

// Scales a premultiplied pixel by alpha in 0..256 (256 leaves it unchanged).
inline Pixel ScalePixel(Pixel p, std::uint32_t alpha) {
  if (alpha >= 256) return p;
  auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * alpha + 128) >> 8) << shift; };
  return ch(0) | ch(8) | ch(16) | ch(24);
}

// Source over destination; channels saturate so malformed input cannot wrap.
inline Pixel Over(Pixel s, Pixel d) {
  const std::uint32_t inv = 255 - (s >> 24);
  auto ch = [&](int shift) {
    const std::uint32_t v = ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * inv);
    return std::min<std::uint32_t>(v, 255) << shift;
  };
  return ch(0) | ch(8) | ch(16) | ch(24);
}

// The colour scaled by a coverage of 0..255.
inline Pixel CoverColor(Pixel color, std::uint32_t m) {
  auto ch = [&](int shift) { return Div255(((color >> shift) & 0xFF) * m) << shift; };
  return ch(0) | ch(8) | ch(16) | ch(24);
}

inline std::uint32_t ScaleCoverage(std::uint32_t m, std::uint32_t alpha) {
  return (m * alpha + 128) >> 8;
}

// Bilinear blend of four pixels with weights fx, fy in 0..128.
inline Pixel Bilinear(Pixel p00, Pixel p01, Pixel p10, Pixel p11, std::uint32_t fx,
                      std::uint32_t fy) {
  const std::uint32_t gx = kWeightOne - fx, gy = kWeightOne - fy;
  auto ch = [&](int shift) {
    const std::uint32_t c0 = ((p00 >> shift) & 0xFF) * gy + ((p10 >> shift) & 0xFF) * fy;
    const std::uint32_t c1 = ((p01 >> shift) & 0xFF) * gy + ((p11 >> shift) & 0xFF) * fy;
    return ((c0 * gx + c1 * fx + (1u << (2 * kWeightBits - 1))) >> (2 * kWeightBits)) << shift;
  };
  return ch(0) | ch(8) | ch(16) | ch(24);
}

inline std::uint8_t BilinearCoverage(std::uint32_t m00, std::uint32_t m01, std::uint32_t m10,
                                     std::uint32_t m11, std::uint32_t fx, std::uint32_t fy) {
  const std::uint32_t gx = kWeightOne - fx, gy = kWeightOne - fy;
  const std::uint32_t c0 = m00 * gy + m10 * fy, c1 = m01 * gy + m11 * fy;
  return static_cast<std::uint8_t>((c0 * gx + c1 * fx + (1u << (2 * kWeightBits - 1))) >>
                                   (2 * kWeightBits));
}

// Opacity in [0, 1] (NaN as 0) to the 0..256 scale of the kernels.
inline std::uint32_t OpacityToAlpha(float opacity) {
  if (!(opacity > 0)) return 0;
  if (opacity >= 1) return 256;
  return static_cast<std::uint32_t>(opacity * 256.0f + 0.5f);
}

}  // namespace nimbril::raster::detail
