// SSE4.1 row kernels: four pixels a step, 16-bit lanes, the arithmetic of
// pixel_math.h exactly. Compiled for SSE4.1 per function and used only after a
// run-time check, so the program still starts on older processors.
#include "toolkit/raster/kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/simd_sse41.h"

namespace nimbril::raster::detail {
namespace {

// Handles whole groups of four and hands the remaining zero to three pixels to the scalar kernel.
// With n = 10 the loop stops at i = 8 and two pixels are left; with n below 4 the scalar kernel
// does everything.
NIMBRIL_SSE41 void BlendSpan(Pixel* dst, const Pixel* src, int n, std::uint32_t alpha) {
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // An alpha of 256 means full opacity, so the multiplication is skipped and the pixels pass
    // unchanged.
    if (alpha < 256) s = sse41::Scale4(s, a16);
    // The shortcut needs all four pixels to be zero; one nonzero pixel sends the whole group
    // through Over4.
    if (_mm_testz_si128(s, s)) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, sse41::Over4(s, _mm_loadu_si128(d)));
  }
  ScalarKernels().blend_span(dst + i, src + i, n - i, alpha);
}

NIMBRIL_SSE41 void BlendMaskSpan(Pixel* dst, const std::uint8_t* coverage, int n, Pixel color,
                                 std::uint32_t alpha) {
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  // Widens two copies of the colour to 16-bit channels once, ahead of the loop, since the colour
  // is the same for the whole span.
  const __m128i color16 = _mm_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(color)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    std::int32_t four;
    // memcpy reads the four coverage bytes without requiring coverage + i to be aligned for a
    // 32-bit load.
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) continue;
    const __m128i s = sse41::CoverColor4(_mm_cvtsi32_si128(four), a16, color16);
    // Nonzero coverage can still scale down to nothing at a low alpha, so the result is tested
    // again before touching dst.
    if (_mm_testz_si128(s, s)) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, sse41::Over4(s, _mm_loadu_si128(d)));
  }
  ScalarKernels().blend_mask_span(dst + i, coverage + i, n - i, color, alpha);
}

NIMBRIL_SSE41 void BilinearScaledSpan(Pixel* dst, int n, const Pixel* r0, const Pixel* r1,
                                      std::uint32_t fy, const XSample* xs, std::uint32_t alpha) {
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  // fy is constant along the row, so both vertical weights are spread over the lanes just once.
  // They add up to 128.
  const __m128i gy16 = _mm_set1_epi16(static_cast<short>(kWeightOne - fy));
  const __m128i fy16 = _mm_set1_epi16(static_cast<short>(fy));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i px[4];
    for (int k = 0; k < 4; ++k) {
      const XSample& x = xs[i + k];
      px[k] = sse41::Sample(r0 + x.x, r1 + x.x, gy16, fy16, x.fx);
    }
    // Each px holds one pixel as four 32-bit channels. Two narrowing steps, to 16 and then 8 bits,
    // join them into four packed pixels with px[0] lowest, matching the order in memory.
    __m128i s = _mm_packus_epi16(_mm_packs_epi32(px[0], px[1]), _mm_packs_epi32(px[2], px[3]));
    if (alpha < 256) s = sse41::Scale4(s, a16);
    if (_mm_testz_si128(s, s)) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, sse41::Over4(s, _mm_loadu_si128(d)));
  }
  // Only dst and xs move forward by i. The entries of xs are columns counted from the start of r0
  // and r1, so advancing those rows as well would sample the wrong place.
  ScalarKernels().bilinear_scaled_span(dst + i, n - i, r0, r1, fy, xs + i, alpha);
}

NIMBRIL_SSE41 void BilinearAffineSpan(Pixel* dst, int n, const Pixel* src, std::ptrdiff_t stride,
                                      std::int32_t u, std::int32_t v, std::int32_t du,
                                      std::int32_t dv, std::uint32_t alpha) {
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i px[4];
    // u and v step once per pixel inside the group, before the transparency test below can skip
    // it, so the next group starts at the right position even after a skip.
    for (int k = 0; k < 4; ++k, u += du, v += dv) {
      const Pixel* p = src + (v >> 16) * stride + (u >> 16);
      const int fx = (u >> (16 - kWeightBits)) & (kWeightOne - 1);
      const int fy = (v >> (16 - kWeightBits)) & (kWeightOne - 1);
      // Under an affine mapping v may change with each pixel, so the vertical weights are rebuilt
      // here and not shared across the row.
      px[k] = sse41::Sample(p, p + stride, _mm_set1_epi16(static_cast<short>(kWeightOne - fy)),
                            _mm_set1_epi16(static_cast<short>(fy)), fx);
    }
    __m128i s = _mm_packus_epi16(_mm_packs_epi32(px[0], px[1]), _mm_packs_epi32(px[2], px[3]));
    if (alpha < 256) s = sse41::Scale4(s, a16);
    if (_mm_testz_si128(s, s)) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, sse41::Over4(s, _mm_loadu_si128(d)));
  }
  // u and v already point at the first leftover pixel, which is why src is passed without an
  // offset.
  ScalarKernels().bilinear_affine_span(dst + i, n - i, src, stride, u, v, du, dv, alpha);
}

NIMBRIL_SSE41 void VerticalLerp(std::uint16_t* out, const Pixel* r0, const Pixel* r1, int n,
                                std::uint32_t fy) {
  const __m128i gy16 = _mm_set1_epi16(static_cast<short>(kWeightOne - fy));
  const __m128i fy16 = _mm_set1_epi16(static_cast<short>(fy));
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
    // Keeping just the low 16 bits of each product loses nothing: the weights sum to 128, so a
    // channel reaches at most 255 * 128 = 32640. lo holds pixels 0 and 1, hi holds 2 and 3.
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), gy16),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fy16));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), gy16),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fy16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8), hi);
  }
  // out advances by 4 * i because every pixel takes four 16-bit values there, against one element
  // in r0 and r1.
  ScalarKernels().vertical_lerp(out + 4 * i, r0 + i, r1 + i, n - i, fy);
}

NIMBRIL_SSE41 void HorizontalBlendSpan(Pixel* dst, int n, const std::uint16_t* cols,
                                       const XSample* xs, std::uint32_t alpha) {
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i px[4];
    // cols holds four sums per source column, hence the factor 4; xs gives absolute columns, so
    // cols itself is never advanced, in the tail call either.
    for (int k = 0; k < 4; ++k) px[k] = sse41::Horizontal(cols + 4 * xs[i + k].x, xs[i + k].fx);
    __m128i s = _mm_packus_epi16(_mm_packs_epi32(px[0], px[1]), _mm_packs_epi32(px[2], px[3]));
    if (alpha < 256) s = sse41::Scale4(s, a16);
    if (_mm_testz_si128(s, s)) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, sse41::Over4(s, _mm_loadu_si128(d)));
  }
  ScalarKernels().horizontal_blend_span(dst + i, n - i, cols, xs + i, alpha);
}

NIMBRIL_SSE41 void VerticalResolve(Pixel* dst, const std::uint16_t* h0, const std::uint16_t* h1,
                                   int n, std::uint32_t fy) {
  // Channel pairs (h0, h1) against weight pairs (128 - fy, fy): one madd per channel.
  const __m128i w = _mm_set1_epi32(static_cast<int>((fy << 16) | (kWeightOne - fy)));
  // Half of 2^14, so that the shift by 14 rounds to nearest.
  const __m128i round = _mm_set1_epi32(1 << (2 * kWeightBits - 1));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
      // Each k covers two pixels, which is eight 16-bit channel sums.
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + 4 * i + 8 * k));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + 4 * i + 8 * k));
      // madd reads its inputs as signed 16-bit numbers. This holds as long as the sums stay at or
      // below 32640, which the 7-bit weights ensure; a wider weight would turn large sums
      // negative.
      __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(x, y), w);
      __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(x, y), w);
      lo = _mm_srli_epi32(_mm_add_epi32(lo, round), 2 * kWeightBits);
      hi = _mm_srli_epi32(_mm_add_epi32(hi, round), 2 * kWeightBits);
      // The largest total, 32640 * 128 + 8192, shifts down to 255, so neither this pack nor the
      // one to bytes has to saturate.
      half[k] = _mm_packs_epi32(lo, hi);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(half[0], half[1]));
  }
  ScalarKernels().vertical_resolve(dst + i, h0 + 4 * i, h1 + 4 * i, n - i, fy);
}

}  // namespace

// Returns the table only if the processor has SSE4.1, otherwise null. Filling the table runs no
// SSE4.1 kernel, so it may happen before the check. Its horizontal_lerp entry is borrowed from the
// scalar table.
const Kernels* Sse41Kernels() {
  static const Kernels k{.name = "sse4.1",
                         .blend_span = BlendSpan,
                         .blend_mask_span = BlendMaskSpan,
                         .bilinear_scaled_span = BilinearScaledSpan,
                         .vertical_lerp = VerticalLerp,
                         .horizontal_blend_span = HorizontalBlendSpan,
                         .bilinear_affine_span = BilinearAffineSpan,
                         .horizontal_lerp = ScalarKernels().horizontal_lerp,
                         .vertical_resolve = VerticalResolve};
  static const bool supported = [] {
    // Must precede the feature query, which could otherwise read unset data if this runs during
    // early start-up.
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.1") != 0;
  }();
  return supported ? &k : nullptr;
}

}  // namespace nimbril::raster::detail

#else

namespace nimbril::raster::detail {
// On other processors the null result makes ActiveKernels go on to the scalar table.
const Kernels* Sse41Kernels() { return nullptr; }
}  // namespace nimbril::raster::detail

#endif
