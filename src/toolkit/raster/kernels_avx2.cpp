// AVX2 row kernels: eight pixels a step, two bilinear samples per instruction (one
// in each 128-bit half). Same arithmetic as pixel_math.h.
#include "toolkit/raster/kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "toolkit/raster/pixel_math.h"

// Enables AVX2 for the marked functions alone, so the rest of the program can be built for older
// processors. Such a function may run only after the check in Avx2Kernels has passed.
#define NIMBRIL_AVX2 __attribute__((target("avx2")))

namespace nimbril::raster::detail {
namespace {

// Multiplies the channels of eight pixels by alpha / 256, rounded: 200 at alpha 128 gives (25600 +
// 128) >> 8 = 100. The largest sum, 255 * 256 + 128 = 65408, still fits an unsigned 16-bit lane.
// Unpacking and packing both work per 128-bit half, so the pixel order survives.
NIMBRIL_AVX2 inline __m256i Scale8(__m256i s, __m256i alpha16) {
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
  __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
  lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, alpha16), half), 8);
  hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, alpha16), half), 8);
  return _mm256_packus_epi16(lo, hi);
}

// Rounded x / 255 for products of two bytes: adding 128 and taking the high half of a multiply by
// 257 stands in for the division. 255 * 128 = 32640 becomes 32768 * 257 >> 16 = 128. The largest
// product, 65025, plus 128 does not overflow the lane.
NIMBRIL_AVX2 inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Source over destination for premultiplied pixels: s + d * (255 - alpha of s) / 255, with the
// alpha in byte 3 of a pixel. Alpha 128 over an opaque 255 gives 128 + 127 = 255, so an opaque
// target stays opaque.
NIMBRIL_AVX2 inline __m256i Over8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha_bytes =
      _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                       7, 11, 11, 11, 11, 15, 15, 15, 15);
  // XOR with all ones is 255 - alpha, copied to the four bytes of its pixel.
  const __m256i inv = _mm256_xor_si256(_mm256_shuffle_epi8(s, alpha_bytes), _mm256_set1_epi8(-1));
  const __m256i lo = Div255x16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(inv, zero)));
  const __m256i hi = Div255x16(
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(inv, zero)));
  // The saturating add keeps a channel that would pass 255 from wrapping round to a dark value.
  return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}

NIMBRIL_AVX2 inline void Finish8(Pixel* dst, __m256i s, std::uint32_t alpha, __m256i a16) {
  // At 256 the scaling would change nothing, so it is skipped.
  if (alpha < 256) s = Scale8(s, a16);
  // Eight zero pixels leave the target as it is, which saves a load, a blend and a store in the
  // empty parts of an image.
  if (_mm256_testz_si256(s, s)) return;
  __m256i* d = reinterpret_cast<__m256i*>(dst);
  _mm256_storeu_si256(d, Over8(s, _mm256_loadu_si256(d)));
}

// Bilinear samples for two pixels, one per 128-bit half, as 32-bit channels.
// tl/bl: top and bottom pixel pairs of the first sample, th/bh of the second.
NIMBRIL_AVX2 inline __m256i Sample2(const Pixel* tl, const Pixel* bl, const Pixel* th,
                                    const Pixel* bh, int fy_l, int fy_h, int fx_l, int fx_h) {
  const __m256i zero = _mm256_setzero_si256();
  // Eight bytes are two neighbouring pixels, x and x + 1, so the right neighbour must be readable
  // even when its weight is 0.
  auto pair = [](const Pixel* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  const __m256i a = _mm256_unpacklo_epi8(_mm256_set_m128i(pair(th), pair(tl)), zero);
  const __m256i b = _mm256_unpacklo_epi8(_mm256_set_m128i(pair(bh), pair(bl)), zero);
  const __m256i gy = _mm256_set_m128i(_mm_set1_epi16(static_cast<short>(kWeightOne - fy_h)),
                                      _mm_set1_epi16(static_cast<short>(kWeightOne - fy_l)));
  const __m256i fy = _mm256_set_m128i(_mm_set1_epi16(static_cast<short>(fy_h)),
                                      _mm_set1_epi16(static_cast<short>(fy_l)));
  // Vertical blend first. The weights add up to 128, so a lane reaches at most 255 * 128 = 32640
  // and stays positive as the signed 16-bit number that the madd below expects.
  __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(a, gy), _mm256_mullo_epi16(b, fy));
  // Puts the same channel of the left and right pixel side by side, so that one madd yields left *
  // (128 - fx) + right * fx per channel.
  v = _mm256_shuffle_epi8(v, _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                              0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
  const __m256i w = _mm256_set_m128i(_mm_set1_epi32((fx_h << 16) | (kWeightOne - fx_h)),
                                     _mm_set1_epi32((fx_l << 16) | (kWeightOne - fx_l)));
  const __m256i r = _mm256_madd_epi16(v, w);
  // Both weightings together scale by 2^14, taken out here with rounding. With equal rows, left
  // 100, right 200 and fx 32: 12800 * 96 + 25600 * 32 = 2048000, which comes out as 125.
  return _mm256_srli_epi32(_mm256_add_epi32(r, _mm256_set1_epi32(1 << (2 * kWeightBits - 1))),
                           2 * kWeightBits);
}

// The first n (1..7) of eight lanes, for the short end of a row.
NIMBRIL_AVX2 inline __m256i FirstLanes(int n) {
  // For n = 3 lanes 0 to 2 become all ones and the rest zero; the masked loads and stores look at
  // the top bit of a lane.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Finish8 for the first `mask` pixels only: nothing past them is read or written.
NIMBRIL_AVX2 inline void FinishPartial(Pixel* dst, __m256i s, __m256i mask, std::uint32_t alpha,
                                       __m256i a16) {
  if (alpha < 256) s = Scale8(s, a16);
  int* d = reinterpret_cast<int*>(dst);
  _mm256_maskstore_epi32(d, mask, Over8(s, _mm256_maskload_epi32(d, mask)));
}

// Packs samples of pixels (0,4), (1,5), (2,6), (3,7) into eight pixels in order.
NIMBRIL_AVX2 inline __m256i Pack8(const __m256i q[4]) {
  // The inputs hold pixel k in the low half and k + 4 in the high half because packing works per
  // half: the first step gives 0 1 | 4 5 and 2 3 | 6 7, the second 0 1 2 3 | 4 5 6 7, with no
  // permute needed.
  return _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
}

NIMBRIL_AVX2 void BlendSpan(Pixel* dst, const Pixel* src, int n, std::uint32_t alpha) {
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Finish8(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), alpha, a16);
  // A masked step finishes the row, so up to seven pixels cost one more pass instead of a scalar
  // loop.
  if (i < n) {
    const __m256i mask = FirstLanes(n - i);
    FinishPartial(dst + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask), mask,
                  alpha, a16);
  }
}

NIMBRIL_AVX2 void BlendMaskSpan(Pixel* dst, const std::uint8_t* coverage, int n, Pixel color,
                                std::uint32_t alpha) {
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  // The colour widened to 16-bit channels, four copies in a register, to be multiplied by the
  // coverage of four pixels at a time.
  const __m256i color16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(color)));
  // Repeats a pixel's coverage for its four channels. This one serves pixels 0, 1 and 4, 5,
  // spread_hi serves 2, 3 and 6, 7, so the pack below restores the order.
  const __m256i spread_lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,
                                             0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3);
  const __m256i spread_hi = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,
                                             4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::int64_t eight;
    std::memcpy(&eight, coverage + i, 8);
    // Text and shadows leave long runs uncovered; eight zero bytes are passed over without
    // touching the target.
    if (eight == 0) continue;
    // Coverage of pixels 0-3 in the low half and 4-7 in the high half, as 16-bit lanes.
    __m256i m = _mm256_cvtepu8_epi16(_mm_cvtsi64_si128(eight));
    // The byte shuffles below cannot cross the 128-bit halves, so pixels 4-7 have to be moved up
    // first.
    m = _mm256_permute4x64_epi64(m, 0xD8);  // pixels 0-3 in the low half, 4-7 in the high
    // Alpha is applied to the coverage, before the colour, and rounded there: coverage 128 at
    // alpha 128 becomes 64. The scalar form must round at the same point for the pixels to match.
    m = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(m, a16), _mm256_set1_epi16(128)), 8);
    const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_shuffle_epi8(m, spread_lo), color16));
    const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_shuffle_epi8(m, spread_hi), color16));
    const __m256i s = _mm256_packus_epi16(lo, hi);
    // Low coverage can round to nothing, as 1 at alpha 64 does: (64 + 128) >> 8 = 0.
    if (_mm256_testz_si256(s, s)) continue;
    __m256i* d = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(d, Over8(s, _mm256_loadu_si256(d)));
  }
  // Takes the last 0 to 7 pixels.
  ScalarKernels().blend_mask_span(dst + i, coverage + i, n - i, color, alpha);
}

NIMBRIL_AVX2 void BilinearScaledSpan(Pixel* dst, int n, const Pixel* r0, const Pixel* r1,
                                     std::uint32_t fy, const XSample* xs, std::uint32_t alpha) {
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  const int f = static_cast<int>(fy);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const XSample& l = xs[i + k];
      const XSample& h = xs[i + k + 4];
      // One fy serves both samples, since a scaled row lies between the same two source rows
      // throughout; only the columns and fx differ.
      q[k] = Sample2(r0 + l.x, r1 + l.x, r0 + h.x, r1 + h.x, f, f, l.fx, h.fx);
    }
    Finish8(dst + i, Pack8(q), alpha, a16);
  }
  // r0 and r1 are not advanced along with dst: the entries of xs hold columns counted from the row
  // start.
  ScalarKernels().bilinear_scaled_span(dst + i, n - i, r0, r1, fy, xs + i, alpha);
}

// Offsets into the source are computed in 32 bits when rows are this narrow.
constexpr std::ptrdiff_t kMaxVectorStride = 1 << 14;

NIMBRIL_AVX2 void BilinearAffineSpan(Pixel* dst, int n, const Pixel* src, std::ptrdiff_t stride,
                                     std::int32_t u, std::int32_t v, std::int32_t du,
                                     std::int32_t dv, std::uint32_t alpha) {
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  // v >> 16 is at most 32767, so with a stride up to 2^14 row * stride stays below 2^29 and cannot
  // overflow a 32-bit lane.
  if (n >= 8 && stride <= kMaxVectorStride) {
    // Eight positions at a time in one register: offsets and weights come out of
    // vector arithmetic instead of sixteen scalar broadcasts a step.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k starts at u + k * du, and later steps add 8 * du to the whole register. The positions
    // are integers, so stepping adds no drift and agrees with computing them one by one.
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i step_u = _mm256_set1_epi32(8 * du), step_v = _mm256_set1_epi32(8 * dv);
    const __m256i stride32 = _mm256_set1_epi32(static_cast<int>(stride));
    const __m256i mask_w = _mm256_set1_epi32(kWeightOne - 1), one_w = _mm256_set1_epi32(kWeightOne);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pair_channels =
        _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3,
                         10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i round = _mm256_set1_epi32(1 << (2 * kWeightBits - 1));
    alignas(32) std::int32_t offset[8];
    for (; i + 8 <= n; i += 8) {
      const __m256i offsets = _mm256_add_epi32(
          _mm256_mullo_epi32(_mm256_srai_epi32(vs, 16), stride32), _mm256_srai_epi32(us, 16));
      // The loads need ordinary pointers, so the eight offsets go through memory.
      _mm256_store_si256(reinterpret_cast<__m256i*>(offset), offsets);
      // The top seven bits of the fraction are the weight: u = 1.75 is 114688, >> 9 gives 224, and
      // the low seven bits are 96, or 0.75 * 128. The weight reaches 127 at most, as a full 128
      // would be the next pixel.
      const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(us, 16 - kWeightBits), mask_w);
      const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(vs, 16 - kWeightBits), mask_w);
      // Per pixel: (fx << 16 | 128 - fx) for the horizontal madd, and 128 - fy, fy
      // repeated in both 16-bit halves for the vertical multiply.
      const __m256i wx = _mm256_or_si256(_mm256_slli_epi32(fx, 16), _mm256_sub_epi32(one_w, fx));
      const __m256i fy2 = _mm256_or_si256(_mm256_slli_epi32(fy, 16), fy);
      const __m256i gy = _mm256_sub_epi32(one_w, fy);
      const __m256i gy2 = _mm256_or_si256(_mm256_slli_epi32(gy, 16), gy);
      __m256i q[4];
      for (int k = 0; k < 4; ++k) {
        // Pixel k in the low half, pixel k + 4 in the high half.
        const __m256i pick = _mm256_setr_epi32(k, k, k, k, k + 4, k + 4, k + 4, k + 4);
        const Pixel* pl = src + offset[k];
        const Pixel* ph = src + offset[k + 4];
        auto pair = [](const Pixel* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
        const __m256i a = _mm256_unpacklo_epi8(_mm256_set_m128i(pair(ph), pair(pl)), zero);
        const __m256i b = _mm256_unpacklo_epi8(_mm256_set_m128i(pair(ph + stride), pair(pl + stride)), zero);
        // The same sums as in Sample2, with the weights of pixels k and k + 4 copied out of the
        // shared registers by pick.
        __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_permutevar8x32_epi32(gy2, pick)),
                                     _mm256_mullo_epi16(b, _mm256_permutevar8x32_epi32(fy2, pick)));
        t = _mm256_shuffle_epi8(t, pair_channels);
        const __m256i r = _mm256_madd_epi16(t, _mm256_permutevar8x32_epi32(wx, pick));
        q[k] = _mm256_srli_epi32(_mm256_add_epi32(r, round), 2 * kWeightBits);
      }
      Finish8(dst + i, Pack8(q), alpha, a16);
      us = _mm256_add_epi32(us, step_u);
      vs = _mm256_add_epi32(vs, step_v);
    }
    // The loop above moved only its registers, so u and v are brought to pixel i for the tail
    // below.
    u += i * du;
    v += i * dv;
  }
  // Very wide sources: offsets in full width, one position at a time.
  for (; i + 8 <= n; i += 8) {
    // Runs only for wide strides, since the loop above leaves fewer than eight pixels.
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const std::int32_t ul = u + k * du, vl = v + k * dv;
      const std::int32_t uh = ul + 4 * du, vh = vl + 4 * dv;
      // The shift of a signed 16.16 value rounds down to the whole pixel; multiplying by the
      // ptrdiff_t stride does the offset in pointer width.
      const Pixel* pl = src + (vl >> 16) * stride + (ul >> 16);
      const Pixel* ph = src + (vh >> 16) * stride + (uh >> 16);
      constexpr int kShift = 16 - kWeightBits, kMaskW = kWeightOne - 1;
      q[k] = Sample2(pl, pl + stride, ph, ph + stride, (vl >> kShift) & kMaskW,
                     (vh >> kShift) & kMaskW, (ul >> kShift) & kMaskW, (uh >> kShift) & kMaskW);
    }
    Finish8(dst + i, Pack8(q), alpha, a16);
    u += 8 * du;
    v += 8 * dv;
  }
  if (i < n) {
    // The last few pixels as a full step, the missing samples repeating the last
    // (positions past the end may lie outside the source).
    const int last = n - i - 1;
    auto sample = [&](int k) { return std::min(k, last); };
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      // With three pixels left, k runs 0, 1, 2, 2, 2, 2, 2, 2: the repeats read valid source
      // pixels, and the mask in FinishPartial keeps them out of the target.
      const std::int32_t ul = u + sample(k) * du, vl = v + sample(k) * dv;
      const std::int32_t uh = u + sample(k + 4) * du, vh = v + sample(k + 4) * dv;
      const Pixel* pl = src + (vl >> 16) * stride + (ul >> 16);
      const Pixel* ph = src + (vh >> 16) * stride + (uh >> 16);
      constexpr int kShift = 16 - kWeightBits, kMaskW = kWeightOne - 1;
      q[k] = Sample2(pl, pl + stride, ph, ph + stride, (vl >> kShift) & kMaskW,
                     (vh >> kShift) & kMaskW, (ul >> kShift) & kMaskW, (uh >> kShift) & kMaskW);
    }
    FinishPartial(dst + i, Pack8(q), FirstLanes(n - i), alpha, a16);
  }
}

NIMBRIL_AVX2 void VerticalLerp(std::uint16_t* out, const Pixel* r0, const Pixel* r1, int n,
                               std::uint32_t fy) {
  // The weights add up to 128, so the results are at most 32640. Horizontal2 relies on that, as
  // its madd reads the columns as signed.
  const __m256i gy16 = _mm256_set1_epi16(static_cast<short>(kWeightOne - fy));
  const __m256i fy16 = _mm256_set1_epi16(static_cast<short>(fy));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i));
    // Unpacking works per 128-bit half: lo holds pixels 0-1 and 4-5, hi 2-3 and 6-7.
    const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), gy16),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), fy16));
    const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), gy16),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), fy16));
    // 0x20 joins the two low halves, pixels 0-3, and 0x31 the two high ones, pixels 4-7, so that
    // out runs in plain column order and can be indexed by 4 * x.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 16), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  ScalarKernels().vertical_lerp(out + 4 * i, r0 + i, r1 + i, n - i, fy);
}

// Horizontal halves of two samples, one per 128-bit half, as 32-bit channels.
NIMBRIL_AVX2 inline __m256i Horizontal2(const std::uint16_t* lo_cols, const std::uint16_t* hi_cols,
                                        int fx_lo, int fx_hi) {
  // Sixteen bytes are two columns of four 16-bit channels, x and x + 1, already blended
  // vertically. From here the steps are those of Sample2, so splitting the work in two does not
  // change a pixel.
  __m256i v = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi_cols)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo_cols)));
  v = _mm256_shuffle_epi8(v, _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                              0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
  const __m256i w = _mm256_set_m128i(_mm_set1_epi32((fx_hi << 16) | (kWeightOne - fx_hi)),
                                     _mm_set1_epi32((fx_lo << 16) | (kWeightOne - fx_lo)));
  const __m256i r = _mm256_madd_epi16(v, w);
  return _mm256_srli_epi32(_mm256_add_epi32(r, _mm256_set1_epi32(1 << (2 * kWeightBits - 1))),
                           2 * kWeightBits);
}

// Used with the output of vertical_lerp, which blends a source column once even when several
// target pixels read it. cols must reach one column past the largest x in xs.
NIMBRIL_AVX2 void HorizontalBlendSpan(Pixel* dst, int n, const std::uint16_t* cols,
                                      const XSample* xs, std::uint32_t alpha) {
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const XSample& l = xs[i + k];
      const XSample& h = xs[i + k + 4];
      q[k] = Horizontal2(cols + 4 * l.x, cols + 4 * h.x, l.fx, h.fx);
    }
    Finish8(dst + i, Pack8(q), alpha, a16);
  }
  if (i < n) {
    // The last few pixels as a full step, the missing samples repeating the last.
    XSample tail[8];
    // With n = 11 the last step starts at i = 8 and takes entries 8, 9, 10, 10 and so on, so
    // nothing past the end of xs is read.
    for (int k = 0; k < 8; ++k) tail[k] = xs[std::min(i + k, n - 1)];
    __m256i q[4];
    for (int k = 0; k < 4; ++k)
      q[k] = Horizontal2(cols + 4 * tail[k].x, cols + 4 * tail[k + 4].x, tail[k].fx, tail[k + 4].fx);
    FinishPartial(dst + i, Pack8(q), FirstLanes(n - i), alpha, a16);
  }
}

// Four pixels of the vertical half as 16-bit channels: channel pairs (h0, h1)
// against weight pairs (128 - fy, fy), one madd per channel. Unpacking and packing
// both work per 128-bit half, so the order comes out as it went in.
NIMBRIL_AVX2 inline __m256i Resolve4(const std::uint16_t* h0, const std::uint16_t* h1, __m256i w) {
  const __m256i round = _mm256_set1_epi32(1 << (2 * kWeightBits - 1));
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1));
  // The inputs are read as signed, so they must stay below 32768; sums of bytes with weights
  // totalling 128 do.
  __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), w);
  __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), w);
  lo = _mm256_srli_epi32(_mm256_add_epi32(lo, round), 2 * kWeightBits);
  hi = _mm256_srli_epi32(_mm256_add_epi32(hi, round), 2 * kWeightBits);
  return _mm256_packs_epi32(lo, hi);
}

NIMBRIL_AVX2 void VerticalResolve(Pixel* dst, const std::uint16_t* h0, const std::uint16_t* h1,
                                  int n, std::uint32_t fy) {
  // The weight of h0 sits in the low 16 bits and that of h1 in the high ones, matching the order
  // in which Resolve4 interleaves the rows.
  const __m256i w = _mm256_set1_epi32(static_cast<int>((fy << 16) | (kWeightOne - fy)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    // Four pixels are 16 channel values, hence the second call 16 further on.
    const __m256i a = Resolve4(h0 + 4 * i, h1 + 4 * i, w);
    const __m256i b = Resolve4(h0 + 4 * i + 16, h1 + 4 * i + 16, w);
    // Halves hold pixels 0-1 | 2-3 and 4-5 | 6-7; packing interleaves them per half.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
    // Stored without reading dst: this kernel replaces pixels and takes no alpha.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), packed);
  }
  ScalarKernels().vertical_resolve(dst + i, h0 + 4 * i, h1 + 4 * i, n - i, fy);
}

}  // namespace

// Builds the table once and hands it out only where the processor can run it. A null result sends
// the caller to another form. horizontal_lerp is borrowed from the scalar table, so the set is
// complete.
const Kernels* Avx2Kernels() {
  static const Kernels k{.name = "avx2",
                         .blend_span = BlendSpan,
                         .blend_mask_span = BlendMaskSpan,
                         .bilinear_scaled_span = BilinearScaledSpan,
                         .vertical_lerp = VerticalLerp,
                         .horizontal_blend_span = HorizontalBlendSpan,
                         .bilinear_affine_span = BilinearAffineSpan,
                         .horizontal_lerp = ScalarKernels().horizontal_lerp,
                         .vertical_resolve = VerticalResolve};
  static const bool supported = [] {
    // Makes the query valid even when the first call comes from a static initialiser, before the
    // runtime has set up its processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported ? &k : nullptr;
}

}  // namespace nimbril::raster::detail

#else

namespace nimbril::raster::detail {
// Other architectures give the same answer as a processor without AVX2, so callers need no case of
// their own.
const Kernels* Avx2Kernels() { return nullptr; }
}  // namespace nimbril::raster::detail

#endif
