/*
 * These tests pin down the steps that turn a wallpaper picture into a window background: choosing
 * a thumbnail size, shrinking by area average, darkening with black and stretching back up
 * bilinearly. The early tests use tiny bitmaps with results worked out by hand, while the random
 * ones recompute each pixel in doubles and allow a small error. The cache test then calls Get with
 * changing arguments and reads pixels to see whether the result was reused or rebuilt. The last
 * test covers the shared bitmap handle, whose identity the cache test relies on to tell pictures
 * apart.
 */
#include "toolkit/raster/background.h"

#include <gtest/gtest.h>

#include <random>

#include "raster/raster_reference.h"

namespace nimbril::raster {
namespace {

TEST(RasterBackground, ThumbnailIs200WideWithTruncatedHeight) {
  struct Case {
    int w, h, want_h;
  };
  const Case cases[] = {{1920, 1080, 112}, {3840, 2160, 112}, {1280, 1024, 160},
                        {1366, 768, 112},  {100, 300, 600},   {100000, 10, 1}};
  // Height is h * 200 / w cut down to a whole number: 1080 * 200 / 1920 = 112.5 gives 112. For
  // 100000x10 the quotient is 0.02, so the expected 1 shows that a very flat picture still gets
  // one row.
  for (const Case& c : cases) {
    const IntRect r = ThumbnailSize(c.w, c.h);
    EXPECT_EQ(r.Width(), 200) << c.w << "x" << c.h;
    EXPECT_EQ(r.Height(), c.want_h) << c.w << "x" << c.h;
  }
  // A zero width has no aspect ratio to divide by and must come back as an empty size.
  EXPECT_TRUE(ThumbnailSize(0, 1080).Empty());
}

TEST(RasterBackground, AreaAverageTakesTheMeanOfEachBlock) {
  Bitmap src(4, 2);
  const Pixel row0[4] = {0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
  const Pixel row1[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u};
  for (int x = 0; x < 4; ++x) {
    src.At(x, 0) = row0[x];
    src.At(x, 1) = row1[x];
  }
  const Bitmap out = DownscaleAreaAverage(src.View(), 2, 1);
  ASSERT_EQ(out.Width(), 2);
  // Left block: blue 0, 255, 255, 255 -> 191.25; right: green 255 x3, red 255 x1.
  EXPECT_EQ(out.At(0, 0), 0xFF0000BFu);
  // Red is 255 / 4 = 63.75 and is expected as 0x40 = 64, so the mean is rounded to nearest and not
  // truncated.
  EXPECT_EQ(out.At(1, 0), 0xFF40BF00u);
}

TEST(RasterBackground, AreaAverageWeighsPartlyCoveredPixels) {
  // Three pixels into two: each target takes one whole pixel and half of the middle.
  Bitmap src(3, 1);
  src.At(0, 0) = 0xFF000000u;
  src.At(1, 0) = 0xFF0000FFu;
  src.At(2, 0) = 0xFF0000FFu;
  const Bitmap out = DownscaleAreaAverage(src.View(), 2, 1);
  EXPECT_EQ(out.At(0, 0), 0xFF000055u);  // (0 + 255 / 2) / 1.5 = 85
  // The half-covered middle pixel and the whole last one are both blue, so the result stays at
  // full blue only if the weights add up to one.
  EXPECT_EQ(out.At(1, 0), 0xFF0000FFu);
}

// The exact area average in doubles, for shrinking and growing by uneven ratios.
TEST(RasterBackground, AreaAverageMatchesTheExactMeanWithinOneLevel) {
  struct Case {
    int src_w, src_h, dst_w, dst_h;
  };
  const Case cases[] = {{397, 211, 200, 106}, {7, 5, 3, 2},     {50, 30, 200, 120},
                        {1, 9, 200, 1800},    {333, 1, 200, 1}, {640, 480, 200, 150}};
  // A fixed seed gives the same pictures on each run, so a failure can be repeated.
  std::mt19937 rng(32);
  for (const Case& c : cases) {
    const Bitmap src = reference::RandomBitmap(c.src_w, c.src_h, rng);
    const Bitmap out = DownscaleAreaAverage(src.View(), c.dst_w, c.dst_h);
    ASSERT_EQ(out.Width(), c.dst_w);
    ASSERT_EQ(out.Height(), c.dst_h);
    // Source pixels per target pixel. Below 1 the picture grows: 50 to 200 gives 0.25, so four
    // targets lie within one source pixel.
    const double kx = static_cast<double>(c.src_w) / c.dst_w, ky = static_cast<double>(c.src_h) / c.dst_h;
    // Length of the part of source pixel s, spanning s to s + 1, that lies in b0..b1. With 0..1.5,
    // pixel 1 yields 0.5 and pixel 2 a negative difference that max turns into 0.
    auto overlap = [](double b0, double b1, int s) { return std::max(0.0, std::min(b1, s + 1.0) - std::max(b0, double(s))); };
    double worst = 0;
    for (int y = 0; y < c.dst_h; ++y)
      for (int x = 0; x < c.dst_w; ++x) {
        reference::Rgba want;
        const double x0 = x * kx, x1 = (x + 1) * kx, y0 = y * ky, y1 = (y + 1) * ky;
        // The end is capped at the source size because (y + 1) * ky can round to slightly more
        // than src_h, and the loop would then read a row past the picture.
        for (int sy = static_cast<int>(y0); sy < std::min<double>(y1, c.src_h); ++sy)
          for (int sx = static_cast<int>(x0); sx < std::min<double>(x1, c.src_w); ++sx) {
            // Dividing by the block's area kx * ky makes the weights of one target pixel add up to
            // 1.
            const double w = overlap(x0, x1, sx) * overlap(y0, y1, sy) / (kx * ky);
            const reference::Rgba p = reference::Unpack(src.At(sx, sy));
            for (int i = 0; i < 4; ++i) want.c[i] += w * p.c[i];
          }
        worst = std::max(worst, reference::Distance(out.At(x, y), want));
      }
    EXPECT_LE(worst, 1.0) << c.src_w << "x" << c.src_h << " to " << c.dst_w << "x" << c.dst_h;
  }
}

TEST(RasterBackground, OverlayDarkensByTenPercent) {
  Bitmap b(3, 1);
  b.At(0, 0) = 0xFFFFFFFFu;
  b.At(1, 0) = 0xFF000000u;
  b.At(2, 0) = 0xFF808080u;
  // An opacity of 0.1 is about 26 of 255, which leaves the factor 229 used below. The alpha byte
  // has to stay 0xFF, since black is laid over the pixel and does not fade it.
  OverlayBlack(b.View(), 0.1f);
  EXPECT_EQ(b.At(0, 0), 0xFFE5E5E5u);  // 255 * 229 / 255
  EXPECT_EQ(b.At(1, 0), 0xFF000000u);
  EXPECT_EQ(b.At(2, 0), 0xFF737373u);  // 128 * 229 / 255 = 114.9
}

TEST(RasterBackground, StretchKeepsEdgesOpaqueAndCornersExact) {
  Bitmap src(2, 2);
  src.At(0, 0) = 0xFF000000u;
  src.At(1, 0) = 0xFF0000FFu;
  src.At(0, 1) = 0xFF00FF00u;
  src.At(1, 1) = 0xFFFF0000u;
  Bitmap dst(64, 36);
  // Target centres near the rim map outside the source centres: column 0 gives 0.5 * 2 / 64 - 0.5
  // = -0.48. Clamping that to 0 is what makes the corners exact and keeps transparent black from
  // bleeding into the edges.
  StretchBilinear(src.View(), dst.View());
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(dst.At(x, y) >> 24, 0xFFu) << x << "," << y;
  EXPECT_EQ(dst.At(0, 0), 0xFF000000u);
  EXPECT_EQ(dst.At(63, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.At(0, 35), 0xFF00FF00u);
  EXPECT_EQ(dst.At(63, 35), 0xFFFF0000u);
}

TEST(RasterBackground, StretchMatchesBilinearInside) {
  std::mt19937 rng(31);
  const Bitmap src = reference::RandomBitmap(20, 11, rng);
  Bitmap dst(97, 53);
  StretchBilinear(src.View(), dst.View());
  const double sx = 20.0 / 97, sy = 11.0 / 53;
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 97; ++x) {
      // Maps the target pixel's centre into source coordinates where whole numbers are pixel
      // centres, hence the +0.5 and -0.5. The clamp ends at 19, the last of 20 columns: x = 96
      // gives 19.4 and becomes 19.
      const double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, 19.0);
      const double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, 10.0);
      ASSERT_LE(reference::Distance(dst.At(x, y), reference::SampleBilinear(src.View(), u, v)), 3.0)
          << x << "," << y;
    }
}

TEST(RasterBackground, CacheRebuildsOnlyWhenSomethingChanged) {
  Bitmap picture(400, 225);
  picture.Fill(0xFF204060u);
  const SharedBitmap first = SharedBitmap::Publish(std::move(picture));
  BackgroundCache cache;
  const Bitmap& a = cache.Get(first, true, 30, 320, 180);
  // The row address stands for the cached buffer's identity, so it is taken before the next Get.
  const Pixel* pixels = a.Row(0);
  // Same inputs: the very same pixels, not a rebuild.
  EXPECT_EQ(cache.Get(first, true, 30, 320, 180).Row(0), pixels);
  // Uniform picture darkened by 10 %: 0x20 -> 0x1D, 0x40 -> 0x39, 0x60 -> 0x56.
  EXPECT_EQ(a.At(160, 90), 0xFF1D3956u);

  Bitmap other(400, 225);
  other.Fill(0xFFFFFFFFu);
  const SharedBitmap second = SharedBitmap::Publish(std::move(other));
  // From here the calls change the picture, then the darkening flag, then the size, so each has
  // its own reason to rebuild. White without darkening must come back as plain white.
  EXPECT_EQ(cache.Get(second, true, 30, 320, 180).At(5, 5), 0xFFE5E5E5u);
  EXPECT_EQ(cache.Get(second, false, 30, 320, 180).At(5, 5), 0xFFFFFFFFu);
  const Bitmap& resized = cache.Get(second, false, 30, 100, 50);
  EXPECT_EQ(resized.Width(), 100);
  EXPECT_EQ(resized.Height(), 50);
}

TEST(RasterBackground, SharedBitmapIdsAreUniqueAndCopiesShare) {
  const SharedBitmap a = SharedBitmap::Publish(Bitmap(2, 2));
  const SharedBitmap b = SharedBitmap::Publish(Bitmap(2, 2));
  // Equal dimensions must not lead to equal ids, as each Publish makes a new identity. A copy of
  // the handle shares the same bitmap, and a default handle tests false.
  EXPECT_NE(a.Id(), b.Id());
  const SharedBitmap copy = a;
  EXPECT_EQ(copy.get(), a.get());
  EXPECT_TRUE(copy == a);
  EXPECT_FALSE(SharedBitmap());
}

}  // namespace
}  // namespace nimbril::raster
