#pragma once
// The row kernels behind the painter, in a scalar form and vector forms chosen at
// run time by what the processor offers. All forms produce identical pixels.
#include <cstddef>
#include <cstdint>

#include "toolkit/raster/bitmap.h"

namespace nimbril::raster::detail {

// One column of an axis-aligned bilinear scale: reads source x and x + 1.
struct XSample {
  std::int32_t x;
  std::int32_t fx;  // 0..128
};

struct Kernels {
  const char* name;
  // dst = src scaled by alpha (0..256) over dst.
  void (*blend_span)(Pixel* dst, const Pixel* src, int n, std::uint32_t alpha);
  // dst = color (premultiplied) scaled by coverage and alpha, over dst.
  void (*blend_mask_span)(Pixel* dst, const std::uint8_t* coverage, int n, Pixel color,
                          std::uint32_t alpha);
  // Bilinear samples between rows r0 and r1 (fy 0..128 toward r1) at xs, over dst.
  void (*bilinear_scaled_span)(Pixel* dst, int n, const Pixel* r0, const Pixel* r1,
                               std::uint32_t fy, const XSample* xs, std::uint32_t alpha);
  // The vertical half of a bilinear scale, once per row for every source column the
  // row needs: out[4 x + c] = r0[x].c (128 - fy) + r1[x].c fy for n pixels.
  void (*vertical_lerp)(std::uint16_t* out, const Pixel* r0, const Pixel* r1, int n,
                        std::uint32_t fy);
  // The horizontal half: blends columns xs[i].x and xs[i].x + 1 of cols, over dst.
  void (*horizontal_blend_span)(Pixel* dst, int n, const std::uint16_t* cols,
                                const XSample* xs, std::uint32_t alpha);
  // Bilinear samples stepping (u, v) in 16.16 source pixels by (du, dv) per pixel,
  // over dst. Every sample and its right and lower neighbours lie inside the source.
  void (*bilinear_affine_span)(Pixel* dst, int n, const Pixel* src, std::ptrdiff_t stride,
                               std::int32_t u, std::int32_t v, std::int32_t du,
                               std::int32_t dv, std::uint32_t alpha);
  // The horizontal half of a stretch, run once per source row:
  // out[4 i + c] = src[xs[i].x].c (128 - fx) + src[xs[i].x + 1].c fx for n samples.
  void (*horizontal_lerp)(std::uint16_t* out, const Pixel* src, const XSample* xs, int n);
  // The vertical half, replacing dst: each channel (h0 (128 - fy) + h1 fy + 2^13) >> 14,
  // which is exactly Bilinear() of the four source pixels.
  void (*vertical_resolve)(Pixel* dst, const std::uint16_t* h0, const std::uint16_t* h1, int n,
                           std::uint32_t fy);
};

const Kernels& ScalarKernels();
const Kernels* Sse41Kernels();  // nullptr when the processor lacks SSE4.1
const Kernels* Avx2Kernels();   // nullptr when the processor lacks AVX2
// The fastest available form.
const Kernels& ActiveKernels();

}  // namespace nimbril::raster::detail
