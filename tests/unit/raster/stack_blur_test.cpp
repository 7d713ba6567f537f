/*
 * Checks the in-place StackBlur bit for bit against SlowStackBlur, which sums the weighted window
 * afresh for every pixel. Seeded random bitmaps are cloned first, so that the fast blur can
 * overwrite its copy while the slow one reads the untouched original. Two further tests cover
 * radii that must do nothing and a radius far larger than the image.
 */
#include "toolkit/raster/stack_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "raster/raster_reference.h"

namespace nimbril::raster {
namespace {

// The blur by definition: a triangle of weights (1, 2, .., r+1, .., 2, 1) over the
// line with the end pixels repeated, divided by (r+1)^2 and truncated; rows first,
// then columns.
Bitmap SlowStackBlur(const Bitmap& in, int r) {
  auto pass = [r](const Bitmap& src, bool horizontal) {
    // Results go to a separate bitmap because later pixels in the same line still need the
    // unblurred neighbours from src.
    Bitmap out = src.Clone();
    const int w = src.Width(), h = src.Height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Pixel result = 0;
        for (int c = 0; c < 4; ++c) {
          std::uint64_t sum = 0;
          for (int k = -r; k <= r; ++k) {
            const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
            const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
            // With r = 1 the weights are 1, 2, 1 and the divisor is 4, so a channel reading 10,
            // 20, 40 gives 90 / 4 = 22.
            sum += ((src.At(sx, sy) >> (8 * c)) & 0xFF) * static_cast<std::uint64_t>(r + 1 - std::abs(k));
          }
          result |= static_cast<Pixel>(sum / ((r + 1) * (r + 1))) << (8 * c);
        }
        out.At(x, y) = result;
      }
    return out;
  };
  // Truncation happens after each pass, so swapping the passes could change low bits and break the
  // exact comparison.
  return pass(pass(in, true), false);
}

TEST(RasterStackBlur, MatchesTheDefinition) {
  struct Case {
    int w, h, radius;
  };
  const Case cases[] = {{1, 1, 3}, {7, 5, 1}, {20, 11, 4}, {13, 9, 30}, {30, 17, 12}, {2, 40, 6}};
  std::mt19937 rng(21);
  for (const Case& c : cases) {
    const Bitmap original = reference::RandomBitmap(c.w, c.h, rng);
    Bitmap fast = original.Clone();
    StackBlur(fast.View(), c.radius);
    const Bitmap slow = SlowStackBlur(original, c.radius);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(fast.At(x, y), slow.At(x, y))
            << c.w << "x" << c.h << " r" << c.radius << " at " << x << "," << y;
  }
}

TEST(RasterStackBlur, RadiusBelowOneChangesNothing) {
  std::mt19937 rng(22);
  const Bitmap original = reference::RandomBitmap(9, 9, rng);
  for (int radius : {0, -5}) {
    Bitmap b = original.Clone();
    StackBlur(b.View(), radius);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(b.At(x, y), original.At(x, y));
  }
}

// A uniform image blurs to itself at any radius, so the fill colour serves as the expected value.
// SlowStackBlur could not supply it here: its int divisor (r + 1)^2 would overflow.
TEST(RasterStackBlur, UniformStaysUniformAndHugeRadiusIsSafe) {
  Bitmap b(50, 28);
  b.Fill(0xFF336699u);
  StackBlur(b.View(), 100000);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(b.At(x, y), 0xFF336699u);
  StackBlur(BitmapView{}, 5);  // an empty bitmap is fine
}

}  // namespace
}  // namespace nimbril::raster
