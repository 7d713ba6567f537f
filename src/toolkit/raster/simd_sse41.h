#pragma once
// Four-pixel building blocks of the SSE4.1 and AVX2 kernels (x86 only).
#include <immintrin.h>

#include <cstdint>

#include "toolkit/raster/pixel_math.h"

#define NIMBRIL_SSE41 __attribute__((target("sse4.1")))

namespace nimbril::raster::detail::sse41 {

// Each channel times alpha (0..256), rounded: (c * a + 128) >> 8.
NIMBRIL_SSE41 inline __m128i Scale4(__m128i s, __m128i alpha16) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
  lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, alpha16), half), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, alpha16), half), 8);
  return _mm_packus_epi16(lo, hi);
}

// x / 255 rounded, on 16-bit lanes holding at most 65025.
NIMBRIL_SSE41 inline __m128i Div255x8(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

NIMBRIL_SSE41 inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha_bytes = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m128i inv = _mm_xor_si128(_mm_shuffle_epi8(s, alpha_bytes), _mm_set1_epi8(-1));
  const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(inv, zero)));
  const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(inv, zero)));
  return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

// Four coverage bytes (low 32 bits of cov4) scaled by alpha, times the colour
// (color16: its four channels as 16-bit lanes, twice).
NIMBRIL_SSE41 inline __m128i CoverColor4(__m128i cov4, __m128i alpha16, __m128i color16) {
  __m128i m = _mm_cvtepu8_epi16(cov4);
  m = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(m, alpha16), _mm_set1_epi16(128)), 8);
  // Spread each pixel's coverage over its four channel lanes.
  const __m128i spread_lo = _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3);
  const __m128i spread_hi = _mm_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_shuffle_epi8(m, spread_lo), color16));
  const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_shuffle_epi8(m, spread_hi), color16));
  return _mm_packus_epi16(lo, hi);
}

// One bilinear sample from the pixel pairs at top and bottom, as four 32-bit channels.
NIMBRIL_SSE41 inline __m128i Sample(const Pixel* top, const Pixel* bottom, __m128i gy16,
                                    __m128i fy16, int fx) {
  const __m128i a = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)));
  const __m128i b = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)));
  __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, gy16), _mm_mullo_epi16(b, fy16));
  // Pair each channel of the left pixel with the same channel of the right one.
  v = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
  const __m128i w = _mm_set1_epi32((fx << 16) | (kWeightOne - fx));
  const __m128i r = _mm_madd_epi16(v, w);
  return _mm_srli_epi32(_mm_add_epi32(r, _mm_set1_epi32(1 << (2 * kWeightBits - 1))),
                        2 * kWeightBits);
}

// The horizontal half of a bilinear sample from two vertically blended columns
// (eight 16-bit channels at cols), as four 32-bit channels.
NIMBRIL_SSE41 inline __m128i Horizontal(const std::uint16_t* cols, int fx) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols));
  v = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
  const __m128i r = _mm_madd_epi16(v, _mm_set1_epi32((fx << 16) | (kWeightOne - fx)));
  return _mm_srli_epi32(_mm_add_epi32(r, _mm_set1_epi32(1 << (2 * kWeightBits - 1))),
                        2 * kWeightBits);
}

}  // namespace nimbril::raster::detail::sse41
