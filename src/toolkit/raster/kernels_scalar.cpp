/*
 * Portable row kernels that blend, mask and bilinearly sample spans of 32-bit pixels, together
 * with the choice of the kernel table to run. Bilinear scaling is offered in one call or as two
 * passes that meet in 16-bit channel sums: rows mixed first and then columns with blending, or
 * columns first and then rows with a plain store. ScalarKernels is the fallback of ActiveKernels
 * and also finishes the leftover pixels of the SSE4.1 kernels, so both must agree on the
 * arithmetic.
 */
#include "toolkit/raster/kernels.h"
#include "toolkit/raster/pixel_math.h"

namespace nimbril::raster::detail {
namespace {

void BlendSpan(Pixel* dst, const Pixel* src, int n, std::uint32_t alpha) {
  for (int i = 0; i < n; ++i) {
    const Pixel s = ScalePixel(src[i], alpha);
    // A source pixel that scales to zero contributes nothing, so the destination is neither read
    // nor written.
    if (s != 0) dst[i] = Over(s, dst[i]);
  }
}

void BlendMaskSpan(Pixel* dst, const std::uint8_t* coverage, int n, Pixel color,
                   std::uint32_t alpha) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t m = ScaleCoverage(coverage[i], alpha);
    if (m != 0) dst[i] = Over(CoverColor(color, m), dst[i]);
  }
}

void BilinearScaledSpan(Pixel* dst, int n, const Pixel* r0, const Pixel* r1, std::uint32_t fy,
                        const XSample* xs, std::uint32_t alpha) {
  for (int i = 0; i < n; ++i) {
    // Column x + 1 is read even when fx is 0, so every x needs a right-hand neighbour in both
    // rows.
    const int x = xs[i].x;
    const Pixel s = ScalePixel(Bilinear(r0[x], r0[x + 1], r1[x], r1[x + 1], xs[i].fx, fy), alpha);
    if (s != 0) dst[i] = Over(s, dst[i]);
  }
}

void BilinearAffineSpan(Pixel* dst, int n, const Pixel* src, std::ptrdiff_t stride,
                        std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                        std::uint32_t alpha) {
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    const Pixel* p = src + (v >> 16) * stride + (u >> 16);
    // u and v are 16.16 fixed point: the high half picks the pixel and the top 7 fraction bits
    // weigh its neighbour. For u = 0x28000 (2.5) that is column 2 and fx = 320 & 127 = 64, half of
    // 128.
    const std::uint32_t fx = (u >> (16 - kWeightBits)) & (kWeightOne - 1);
    const std::uint32_t fy = (v >> (16 - kWeightBits)) & (kWeightOne - 1);
    const Pixel s = ScalePixel(Bilinear(p[0], p[1], p[stride], p[stride + 1], fx, fy), alpha);
    if (s != 0) dst[i] = Over(s, dst[i]);
  }
}

// First pass of the rows-first order. The sums keep their 7 weight bits for the second pass; the
// largest, 255 * 128 = 32640, fits 16 bits.
void VerticalLerp(std::uint16_t* out, const Pixel* r0, const Pixel* r1, int n, std::uint32_t fy) {
  const std::uint32_t gy = kWeightOne - fy;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c)
      out[4 * i + c] = static_cast<std::uint16_t>(((r0[i] >> (8 * c)) & 0xFF) * gy +
                                                  ((r1[i] >> (8 * c)) & 0xFF) * fy);
}

void HorizontalBlendSpan(Pixel* dst, int n, const std::uint16_t* cols, const XSample* xs,
                         std::uint32_t alpha) {
  for (int i = 0; i < n; ++i) {
    const std::uint16_t* c = cols + 4 * xs[i].x;
    const std::uint32_t fx = xs[i].fx, gx = kWeightOne - fx;
    Pixel p = 0;
    // Both passes scaled by 128, so one shift by 14 undoes them after adding half, 8192. Left
    // 12800, right 25600 and fx 32 give 2048000, which becomes 125.
    for (int ch = 0; ch < 4; ++ch)
      p |= ((c[ch] * gx + c[4 + ch] * fx + (1u << (2 * kWeightBits - 1))) >> (2 * kWeightBits))
           << (8 * ch);
    const Pixel s = ScalePixel(p, alpha);
    if (s != 0) dst[i] = Over(s, dst[i]);
  }
}

void HorizontalLerp(std::uint16_t* out, const Pixel* src, const XSample* xs, int n) {
  for (int i = 0; i < n; ++i) {
    const Pixel a = src[xs[i].x], b = src[xs[i].x + 1];
    const std::uint32_t fx = static_cast<std::uint32_t>(xs[i].fx), gx = kWeightOne - fx;
    for (int c = 0; c < 4; ++c)
      out[4 * i + c] =
          static_cast<std::uint16_t>(((a >> (8 * c)) & 0xFF) * gx + ((b >> (8 * c)) & 0xFF) * fx);
  }
}

void VerticalResolve(Pixel* dst, const std::uint16_t* h0, const std::uint16_t* h1, int n,
                     std::uint32_t fy) {
  const std::uint32_t gy = kWeightOne - fy;
  for (int i = 0; i < n; ++i) {
    Pixel p = 0;
    for (int c = 0; c < 4; ++c)
      p |= ((h0[4 * i + c] * gy + h1[4 * i + c] * fy + (1u << (2 * kWeightBits - 1))) >>
            (2 * kWeightBits))
           << (8 * c);
    // Stores the result outright; unlike the blend kernels, this one ignores what dst held.
    dst[i] = p;
  }
}

}  // namespace

const Kernels& ScalarKernels() {
  static const Kernels k{.name = "scalar",
                         .blend_span = BlendSpan,
                         .blend_mask_span = BlendMaskSpan,
                         .bilinear_scaled_span = BilinearScaledSpan,
                         .vertical_lerp = VerticalLerp,
                         .horizontal_blend_span = HorizontalBlendSpan,
                         .bilinear_affine_span = BilinearAffineSpan,
                         .horizontal_lerp = HorizontalLerp,
                         .vertical_resolve = VerticalResolve};
  return k;
}

const Kernels& ActiveKernels() {
  // Chosen once, on the first call; a null table means that instruction set cannot be used, and
  // the next one is tried.
  static const Kernels& k = [] () -> const Kernels& {
    if (const Kernels* avx2 = Avx2Kernels()) return *avx2;
    if (const Kernels* sse = Sse41Kernels()) return *sse;
    return ScalarKernels();
  }();
  return k;
}

}  // namespace nimbril::raster::detail
