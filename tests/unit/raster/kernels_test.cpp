// Every vector form of the row kernels must give the scalar form's pixels exactly,
// whichever form this machine would pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "raster/raster_reference.h"
#include "toolkit/raster/kernels.h"

namespace nimbril::raster {
namespace {

using detail::Kernels;

// Lists the vector kernels usable here. A getter that returns null adds nothing, so on a machine
// with neither form the loops over this list run zero times and those tests pass without
// comparing.
std::vector<const Kernels*> VectorForms() {
  std::vector<const Kernels*> forms;
  if (const Kernels* k = detail::Sse41Kernels()) forms.push_back(k);
  if (const Kernels* k = detail::Avx2Kernels()) forms.push_back(k);
  return forms;
}

// Pixels are premultiplied, so no colour channel exceeds its alpha. Arbitrary 32-bit values would
// break that rule and could overflow the blend in ways real pictures do not.
std::vector<Pixel> RandomRow(int n, std::mt19937& rng) {
  std::vector<Pixel> row(n);
  for (Pixel& p : row) p = reference::RandomPremultiplied(rng);
  return row;
}

// Opacity runs from 0 to 256, where 256 means full. The list holds both ends and their neighbours
// 1 and 255, where a shortcut for "nothing" or "everything" would first go wrong.
constexpr std::uint32_t kAlphas[] = {256, 255, 128, 1, 0, 77};
// Vector loops handle 4 or 8 pixels at a time, so these lengths sit below, on and just above those
// blocks. A length of 7 or 17 also exercises the leftover pixels, and 203 a long run with a tail.
constexpr int kLengths[] = {1, 3, 4, 7, 8, 9, 17, 64, 203};

TEST(RasterKernels, BlendSpanMatchesScalar) {
  std::mt19937 rng(1);
  for (const Kernels* k : VectorForms()) {
    for (std::uint32_t alpha : kAlphas) {
      for (int n : kLengths) {
        const std::vector<Pixel> src = RandomRow(n, rng);
        // Both rows start with the same content because blending reads the destination as well as
        // writing it.
        std::vector<Pixel> want = RandomRow(n, rng), got = want;
        detail::ScalarKernels().blend_span(want.data(), src.data(), n, alpha);
        k->blend_span(got.data(), src.data(), n, alpha);
        ASSERT_EQ(got, want) << k->name << " alpha " << alpha << " n " << n;
      }
    }
  }
}

TEST(RasterKernels, BlendMaskSpanMatchesScalar) {
  std::mt19937 rng(2);
  for (const Kernels* k : VectorForms()) {
    for (std::uint32_t alpha : kAlphas) {
      for (int n : kLengths) {
        std::vector<std::uint8_t> cov(n);
        // About a third of the coverage values are forced to zero, so blocks mix empty and covered
        // pixels and any skipping of empty coverage is tried.
        for (auto& c : cov) c = rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(rng());
        const Pixel color = reference::RandomPremultiplied(rng);
        std::vector<Pixel> want = RandomRow(n, rng), got = want;
        detail::ScalarKernels().blend_mask_span(want.data(), cov.data(), n, color, alpha);
        k->blend_mask_span(got.data(), cov.data(), n, color, alpha);
        ASSERT_EQ(got, want) << k->name << " alpha " << alpha << " n " << n;
      }
    }
  }
}

TEST(RasterKernels, BilinearScaledSpanMatchesScalar) {
  std::mt19937 rng(3);
  const int src_w = 64;
  const std::vector<Pixel> r0 = RandomRow(src_w, rng), r1 = RandomRow(src_w, rng);
  for (const Kernels* k : VectorForms()) {
    for (std::uint32_t alpha : kAlphas) {
      for (int n : kLengths) {
        std::vector<detail::XSample> xs(n);
        // Each sample names a left column and a weight for its right neighbour. The column stops
        // at src_w - 2 = 62 because column + 1 is read too. The weight covers 0 to 128 inclusive,
        // 128 being the full weight, hence the modulus of 129.
        for (auto& s : xs) s = {static_cast<int>(rng() % (src_w - 1)), static_cast<int>(rng() % 129)};
        const std::uint32_t fy = rng() % 129;
        std::vector<Pixel> want = RandomRow(n, rng), got = want;
        detail::ScalarKernels().bilinear_scaled_span(want.data(), n, r0.data(), r1.data(), fy,
                                                     xs.data(), alpha);
        k->bilinear_scaled_span(got.data(), n, r0.data(), r1.data(), fy, xs.data(), alpha);
        ASSERT_EQ(got, want) << k->name << " alpha " << alpha << " n " << n;
      }
    }
  }
}

TEST(RasterKernels, TwoPassBilinearMatchesScalar) {
  std::mt19937 rng(5);
  for (const Kernels* k : VectorForms()) {
    for (std::uint32_t alpha : kAlphas) {
      for (int n : kLengths) {
        // Two columns more than the output keep the choice below valid even for n = 1: there are 3
        // columns, and the left one is 0 or 1.
        const int cols = n + 2;
        const std::vector<Pixel> r0 = RandomRow(cols, rng), r1 = RandomRow(cols, rng);
        const std::uint32_t fy = rng() % 129;
        // Four 16-bit values per pixel, one for each channel. The extra bits hold the vertical
        // result before it is rounded to bytes.
        std::vector<std::uint16_t> want_cols(4 * cols), got_cols(4 * cols);
        detail::ScalarKernels().vertical_lerp(want_cols.data(), r0.data(), r1.data(), cols, fy);
        k->vertical_lerp(got_cols.data(), r0.data(), r1.data(), cols, fy);
        ASSERT_EQ(got_cols, want_cols) << k->name << " n " << n;

        std::vector<detail::XSample> xs(n);
        for (auto& s : xs) s = {static_cast<int>(rng() % (cols - 1)), static_cast<int>(rng() % 129)};
        std::vector<Pixel> want = RandomRow(n, rng), got = want;
        // Both forms read the scalar columns, so this comparison judges the horizontal half alone.
        detail::ScalarKernels().horizontal_blend_span(want.data(), n, want_cols.data(), xs.data(), alpha);
        k->horizontal_blend_span(got.data(), n, want_cols.data(), xs.data(), alpha);
        ASSERT_EQ(got, want) << k->name << " alpha " << alpha << " n " << n;

        // Both halves together are the one-pass bilinear blend.
        std::vector<Pixel> one_pass = RandomRow(n, rng), two_pass = one_pass;
        detail::ScalarKernels().bilinear_scaled_span(one_pass.data(), n, r0.data(), r1.data(), fy,
                                                     xs.data(), alpha);
        detail::ScalarKernels().horizontal_blend_span(two_pass.data(), n, want_cols.data(),
                                                      xs.data(), alpha);
        // This must be equal to the bit, which holds only if the vertical half passes on its
        // products without rounding. Rounding twice would shift some pixels by a level.
        ASSERT_EQ(two_pass, one_pass) << "n " << n;
      }
    }
  }
}

TEST(RasterKernels, BilinearAffineSpanMatchesScalar) {
  std::mt19937 rng(4);
  const int w = 80, h = 80;
  const Bitmap src = reference::RandomBitmap(w, h, rng);
  for (const Kernels* k : VectorForms()) {
    for (std::uint32_t alpha : kAlphas) {
      for (int n : kLengths) {
        // A step small enough that n samples from the centre stay inside.
        const std::int32_t limit = (w / 2 - 2) * 65536 / n;
        // Draws a step between -limit and +limit. For n = 64 the limit is 38 * 65536 / 64 = 38912,
        // about 0.59 pixels, so the whole run drifts less than 38 pixels. The cast comes before
        // the subtraction so that the result can go negative.
        auto step = [&] { return static_cast<std::int32_t>(rng() % (2 * limit + 1)) - limit; };
        const std::int32_t du = step(), dv = step();
        // Positions are 16.16 fixed point: pixel 40 plus a random fraction. Starting below 41 and
        // drifting less than 38, the sample and its right or lower neighbour stay within 0 to 79,
        // which matters because the kernel gets no picture size to check against.
        const std::int32_t u = (w / 2) * 65536 + static_cast<std::int32_t>(rng() % 65536);
        const std::int32_t v = (h / 2) * 65536 + static_cast<std::int32_t>(rng() % 65536);
        std::vector<Pixel> want = RandomRow(n, rng), got = want;
        detail::ScalarKernels().bilinear_affine_span(want.data(), n, src.Row(0), src.Stride(), u, v,
                                                     du, dv, alpha);
        k->bilinear_affine_span(got.data(), n, src.Row(0), src.Stride(), u, v, du, dv, alpha);
        ASSERT_EQ(got, want) << k->name << " alpha " << alpha << " n " << n;
      }
    }
  }
}

// A picture sitting in a much wider buffer (a part of a large bitmap): rows far apart.
TEST(RasterKernels, BilinearAffineSpanOnWideStrideMatchesScalar) {
  std::mt19937 rng(5);
  const Bitmap wide = reference::RandomBitmap(20000, 3, rng);
  for (const Kernels* k : VectorForms()) {
    for (int n : kLengths) {
      // The whole run moves at most three quarters of a pixel across and a third of a pixel down.
      // From column 5 and just below the top of row 0, only columns 5 and 6 and rows 0 and 1 are
      // read. Those rows lie at least 80000 bytes apart, so offsets that fit in 16 bits would not
      // reach.
      const std::int32_t du = 3 * 65536 / std::max(n, 1) / 4, dv = 65536 / std::max(n, 1) / 3;
      std::vector<Pixel> want = RandomRow(n, rng), got = want;
      detail::ScalarKernels().bilinear_affine_span(want.data(), n, wide.Row(0), wide.Stride(),
                                                   5 * 65536 + 1234, 300, du, dv, 200);
      k->bilinear_affine_span(got.data(), n, wide.Row(0), wide.Stride(), 5 * 65536 + 1234, 300,
                              du, dv, 200);
      ASSERT_EQ(got, want) << k->name << " n " << n;
    }
  }
}

// The stretch's halves: every form agrees, and horizontal-then-vertical gives the
// one-pass bilinear blend's pixels (over transparent black, a plain copy).
TEST(RasterKernels, StretchHalvesMatchScalarAndOnePass) {
  std::mt19937 rng(6);
  const int src_w = 40;
  const std::vector<Pixel> r0 = RandomRow(src_w, rng), r1 = RandomRow(src_w, rng);
  std::vector<const Kernels*> forms = VectorForms();
  // The scalar form joins the list because the comparison with the one-pass blend below has to
  // hold for it as well.
  forms.push_back(&detail::ScalarKernels());
  for (const Kernels* k : forms) {
    for (int n : kLengths) {
      std::vector<detail::XSample> xs(n);
      for (auto& s : xs) s = {static_cast<int>(rng() % (src_w - 1)), static_cast<int>(rng() % 129)};
      std::vector<std::uint16_t> h0(4 * n), h1(4 * n), want_h0(4 * n);
      k->horizontal_lerp(h0.data(), r0.data(), xs.data(), n);
      k->horizontal_lerp(h1.data(), r1.data(), xs.data(), n);
      detail::ScalarKernels().horizontal_lerp(want_h0.data(), r0.data(), xs.data(), n);
      ASSERT_EQ(h0, want_h0) << k->name << " n " << n;
      // Besides a random weight, both ends are tried: 0 takes the upper row alone and 128 the
      // lower row alone. The values 1 and 127 sit right beside any shortcut for those.
      for (std::uint32_t fy : {0u, 1u, 64u, 127u, 128u, static_cast<std::uint32_t>(rng() % 129)}) {
        // The output row starts with random pixels because vertical_resolve has to overwrite them,
        // while the one-pass blend needs a zero row for its "over" to become a copy.
        std::vector<Pixel> got = RandomRow(n, rng), one_pass(n, 0);
        k->vertical_resolve(got.data(), h0.data(), h1.data(), n, fy);
        detail::ScalarKernels().bilinear_scaled_span(one_pass.data(), n, r0.data(), r1.data(), fy,
                                                     xs.data(), 256);
        ASSERT_EQ(got, one_pass) << k->name << " fy " << fy << " n " << n;
      }
    }
  }
}

// The scalar arithmetic itself against exact values.
TEST(RasterKernels, ScalarBlendIsTheOverOperator) {
  struct Case {
    Pixel src, dst;
    std::uint32_t alpha;
    Pixel want;
  };
  // Colours are premultiplied, so 0x80800000 is red at alpha 128. Over blue, 255 * (255 - 128) /
  // 255 leaves 127 = 0x7F, and alpha is 128 + 127 = 255. For white at 128 of 256, each channel is
  // 127.5 rounded up to 0x80.
  const Case cases[] = {
      {0xFF102030u, 0xFF405060u, 256, 0xFF102030u},  // opaque replaces
      {0x00000000u, 0xFF405060u, 256, 0xFF405060u},  // transparent keeps
      {0x80800000u, 0xFF0000FFu, 256, 0xFF80007Fu},  // half red over blue
      {0xFFFFFFFFu, 0xFF000000u, 128, 0xFF808080u},  // white at half opacity over black
      {0xFFFFFFFFu, 0x00000000u, 0, 0x00000000u},    // zero opacity draws nothing
  };
  for (const Case& c : cases) {
    // The kernel writes in place, so it works on a copy and the case keeps its original
    // destination for the failure message.
    Pixel d = c.dst;
    detail::ScalarKernels().blend_span(&d, &c.src, 1, c.alpha);
    EXPECT_EQ(d, c.want) << std::hex << c.src << " over " << c.dst;
  }
}

}  // namespace
}  // namespace nimbril::raster
