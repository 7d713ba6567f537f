// Images and masks under transforms, held against the double-precision reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "raster/raster_reference.h"
#include "toolkit/raster/draw_list.h"
#include "toolkit/raster/painter.h"
#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/sampling.h"

namespace nimbril::raster {
namespace {

// The name serves only to tell which transform failed.
struct TransformCase {
  std::string name;
  Affine transform;
};

// Every entry must have an inverse, since the tests dereference the result of Inverse without
// checking it. Whole-pixel moves, plain scales and true turns are all present, so that code which
// treats these kinds differently is covered.
std::vector<TransformCase> Transforms() {
  return {
      {"whole-pixel translation", Affine::Translate(5, 7)},
      {"fractional translation", Affine::Translate(5.25, 6.75)},
      {"scale up", Affine::Translate(3.5, 2) * Affine::Scale(2.6, 1.7)},
      {"scale down", Affine::Translate(4, 4) * Affine::Scale(0.37, 0.41)},
      {"depth 70 about a centre", Affine::ScaleAbout(1000.0 / 1070, 1000.0 / 1070, 30, 30) *
                                      Affine::Translate(6.3, 5.1)},
      {"mirror", Affine::Translate(40, 3) * Affine::Scale(-1.2, 1)},
      {"rotation 7 degrees", Affine::RotateAbout(7, 30, 30) * Affine::Translate(10, 10)},
      {"rotation -3 degrees and scale",
       Affine::RotateAbout(-3, 25, 25) * Affine::Translate(8, 9) * Affine::Scale(0.8, 0.8)},
      {"rotation 90 degrees", Affine::RotateAbout(90, 30, 30) * Affine::Translate(12, 14)},
      {"skew", Affine{1, 0.2, 0.35, 1, 2, 3}},
  };
}

// Runs DrawImage on a random target and compares every pixel with the reference;
// pixels outside the clip must be untouched.
void CheckImage(const Affine& t, float opacity, const IntRect& clip, const std::string& what) {
  // Reseeding on each call gives every transform, opacity and clip the same picture and target, so
  // their results can be compared with each other.
  std::mt19937 rng(11);
  const Bitmap src = reference::RandomBitmap(23, 19, rng);
  Bitmap target = reference::RandomBitmap(60, 60, rng);
  // Drawing blends into the target, so the old pixels are kept for computing the expected result.
  const Bitmap before = target.Clone();
  Painter painter(target.View());
  painter.PushClip(clip);
  painter.DrawImage(src.View(), t, opacity);

  const Affine inv = *t.Inverse();
  double worst = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const Pixel old = before.At(x, y);
      if (!clip.Contains(x, y)) {
        // A fatal assertion leaves only this helper, so the caller goes on with its next case.
        ASSERT_EQ(target.At(x, y), old) << what << " wrote outside the clip at " << x << "," << y;
        continue;
      }
      // The target pixel's centre is taken back to the source, and 0.5 is then removed because the
      // sampler counts from pixel centres. For the translation by (5, 7), target pixel (5, 7)
      // gives 5.5 - 5 - 0.5 = 0, exactly source pixel (0, 0).
      const PointF s = inv.Map({x + 0.5, y + 0.5});
      const auto sample = reference::SampleBilinear(src.View(), s.x - 0.5, s.y - 0.5);
      const auto want = reference::Over(reference::Scale(sample, opacity), reference::Unpack(old));
      worst = std::max(worst, reference::Distance(target.At(x, y), want));
    }
  }
  // 7-bit weights and fixed-point positions: a few levels at most.
  EXPECT_LE(worst, 3.0) << what;
}

TEST(RasterPainter, DrawImageMatchesReference) {
  const float opacities[] = {1.0f, 0.5f, 0.03f};
  // The whole target, an inner window and a single row. Together with ten transforms and three
  // opacities this makes 90 draws.
  const IntRect clips[] = {{0, 0, 60, 60}, {9, 11, 31, 27}, {0, 0, 60, 1}};
  for (const TransformCase& c : Transforms()) {
    for (float opacity : opacities) {
      for (const IntRect& clip : clips) {
        CheckImage(c.transform, opacity, clip,
                   c.name + " opacity " + std::to_string(opacity) + " clip " +
                       std::to_string(clip.left) + "," + std::to_string(clip.top));
      }
    }
  }
}

TEST(RasterPainter, DrawMaskMatchesReference) {
  std::mt19937 rng(12);
  Mask mask(17, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x) mask.Row(y)[x] = static_cast<std::uint8_t>(rng());
  const Argb color = 0xC0336699u;
  // DrawMask takes a colour with separate alpha, while the reference blends premultiplied values,
  // so the conversion is done here.
  const Pixel premul = Premultiply(color);
  for (const TransformCase& c : Transforms()) {
    Bitmap target = reference::RandomBitmap(60, 60, rng);
    const Bitmap before = target.Clone();
    Painter painter(target.View());
    painter.DrawMask(mask.View(), c.transform, color, 0.7f);
    const Affine inv = *c.transform.Inverse();
    double worst = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) {
        const PointF s = inv.Map({x + 0.5, y + 0.5});
        // The mask as a one-channel image: sample it like the alpha of a picture.
        double cov = 0;
        const double sx = s.x - 0.5, sy = s.y - 0.5;
        const double fx = std::floor(sx), fy = std::floor(sy);
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const double px = fx + dx, py = fy + dy;
            // Samples beyond the mask count as zero coverage, which gives its border a soft edge.
            // With the 5.25 shift, target column 5 samples at -0.25: column -1 is skipped and
            // column 0 contributes with weight 0.75.
            if (px < 0 || py < 0 || px >= 17 || py >= 9) continue;
            cov += (dx ? sx - fx : 1 - (sx - fx)) * (dy ? sy - fy : 1 - (sy - fy)) *
                   mask.Row(static_cast<int>(py))[static_cast<int>(px)];
          }
        // Coverage is a fraction of 255 and multiplies with the opacity, so a full mask value
        // gives 0.7.
        const auto src = reference::Scale(reference::Unpack(premul), cov / 255.0 * 0.7);
        worst = std::max(worst, reference::Distance(
                                    target.At(x, y), reference::Over(src, reference::Unpack(before.At(x, y)))));
      }
    }
    EXPECT_LE(worst, 3.0) << c.name;
  }
}

// Pictures with transparent margins, rows, columns and holes, like shadows,
// captions and rounded icons.
Bitmap SparsePicture(int w, int h, std::mt19937& rng) {
  Bitmap b = reference::RandomBitmap(w, h, rng);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance from the centre, measured so that 1 is half of the shorter side. In a 110x18
      // picture the circle reaches only about 8.5 pixels from the middle, which leaves wide empty
      // margins at the left and right.
      const double d = std::hypot(x - (w - 1) / 2.0, y - (h - 1) / 2.0) / (std::min(w, h) / 2.0);
      const bool hole = std::abs(x - w / 2) < 2 && std::abs(y - h / 3) < 2;
      // Clears everything beyond the circle, columns 3, 10, 17 and so on, the middle row and a
      // small square hole. Gaps inside a row matter as much as margins, since a fast path may skip
      // at the ends but must not stop at the first empty pixel.
      if (d > 0.95 || x % 7 == 3 || y == h / 2 || hole) b.At(x, y) = 0;
    }
  return b;
}

// Every turned draw equals per-pixel sampling with transparency outside the picture,
// whatever the fast paths skip or step through.
TEST(RasterPainter, TurnedPicturesMatchPerPixelSampling) {
  // Slight turns in both directions, a diagonal and an upside-down one. With 4 sizes, 3 offsets
  // and 3 scales this comes to 288 draws.
  const double angles[] = {-3, -1.4, 0.3, 2.2, 3, 7, 45, 180};
  struct Size { int w, h; };
  const Size sizes[] = {{9, 9}, {33, 21}, {64, 64}, {110, 18}};
  const double offsets[] = {0, 0.37, 0.5};
  const double scales[] = {1, 0.47, 1.6};
  std::mt19937 rng(21);
  for (const Size& size : sizes) {
    const Bitmap src = SparsePicture(size.w, size.h, rng);
    for (double angle : angles)
      for (double offset : offsets)
        for (double scale : scales) {
          // The shift puts the picture's middle at the turning point before the offset is added. A
          // width of 64 at scale 0.47 starts at 60 - 15.04 = 44.96 and has its middle at 60, so
          // the turned picture stays around the target's centre.
          const Affine t = Affine::RotateAbout(angle, 60, 60) *
                           Affine::Translate(60 - size.w * scale / 2 + offset,
                                             60 - size.h * scale / 2 + offset * 0.7) *
                           Affine::Scale(scale, scale);
          Bitmap target = reference::RandomBitmap(120, 120, rng);
          Bitmap want = target.Clone();
          Painter(target.View()).DrawImage(src.View(), t, 0.8f);
          // The expected value uses the painter's own integer helpers, not the double reference,
          // so this test isolates what the fast paths skip or step over.
          const std::uint32_t alpha = detail::OpacityToAlpha(0.8f);
          const Affine inv = *t.Inverse();
          // Rows are mapped from the left of the picture's reach, as the painter does.
          const IntRect reach = Intersect(
              EnclosingRect(t.MapRect({-0.5, -0.5, size.w + 1.0, size.h + 1.0})), {0, 0, 120, 120});
          int worst = 0;
          for (int y = 0; y < 120; ++y) {
            // Gives the fixed-point source position of the row's first pixel and the step per
            // pixel. The starting column matters: the step is rounded, so starting elsewhere would
            // build up a different error along the row.
            const detail::RowMapping m = detail::MapRow(inv, reach.left, y);
            for (int x = 0; x < 120; ++x) {
              // Negative for pixels left of the reach. The 64-bit type keeps i * m.du from
              // overflowing when the step is large.
              const std::int64_t i = x - reach.left;
              const Pixel s = detail::ScalePixel(
                  detail::SampleOrTransparent(src.View(), m.u + i * m.du, m.v + i * m.dv), alpha);
              if (s != 0) want.At(x, y) = detail::Over(s, want.At(x, y));
              // Compares the four bytes one at a time. Subtracting whole pixels would let one
              // channel borrow from the next.
              for (int c = 0; c < 32; c += 8)
                worst = std::max(worst, std::abs(static_cast<int>((target.At(x, y) >> c) & 0xFF) -
                                                 static_cast<int>((want.At(x, y) >> c) & 0xFF)));
            }
          }
          EXPECT_LE(worst, 1) << "worst " << worst << " " << size.w << "x" << size.h << " angle " << angle << " offset "
                              << offset << " scale " << scale;
        }
  }
}

TEST(RasterPainter, IdentityDrawOfOpaqueImageIsExactCopy) {
  std::mt19937 rng(13);
  Bitmap src(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.At(x, y) = 0xFF000000u | (rng() & 0xFFFFFFu);
  Bitmap target(16, 16);
  // With no fraction in the position, full opacity and alpha 255 in the source, sampling and
  // blending must both drop out, so equality is exact and no tolerance is given.
  Painter(target.View()).DrawImage(src.View(), Affine::Identity(), 1.0f);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(target.At(x, y), src.At(x, y));
}

TEST(RasterPainter, CopyImageReplacesAndClips) {
  Bitmap src(4, 4);
  src.Fill(0x80402010u);
  Bitmap target(6, 6);
  target.Fill(0xFFFFFFFFu);
  Painter painter(target.View());
  painter.PushClip({0, 0, 6, 5});
  painter.CopyImage(src.View(), 3, 3);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The 4x4 source placed at (3, 3) would reach column 6 and row 6. The target's width cuts it
      // to columns 3 to 5 and the clip to rows 3 and 4. The half-transparent source pixel must
      // arrive unchanged, where blending over white would alter it.
      const bool inside = x >= 3 && y >= 3 && y < 5;
      EXPECT_EQ(target.At(x, y), inside ? 0x80402010u : 0xFFFFFFFFu) << x << "," << y;
    }
}

// A clear followed by a copy, recorded and replayed as one operation, leaves the
// same pixels as the two done one after the other, wherever the copy lands.
TEST(RasterPainter, ClearThenCopyAsOneMatchesBothInTurn) {
  struct Case {
    int x, y;
    IntRect clip;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 12, 10}},    // covers the whole clip
      {3, 2, {0, 0, 12, 10}},    // frame of fill on every side
      {-4, -3, {1, 1, 11, 9}},   // sticks out top-left, clipped
      {8, 7, {0, 0, 12, 10}},    // sticks out bottom-right
      {20, 20, {0, 0, 12, 10}},  // entirely outside: only the fill
      {2, 2, {5, 5, 5, 5}},      // empty clip: nothing at all
  };
  // The starting pixels are random so that any pixel left unwritten, or written outside the clip,
  // shows up as a difference.
  std::mt19937 rng(15);
  const Bitmap src = reference::RandomBitmap(7, 6, rng);
  const Bitmap start = reference::RandomBitmap(12, 10, rng);
  for (const Case& c : cases) {
    Bitmap want = start.Clone();
    // The direct painter gets the calls one after the other and so defines the expected pixels.
    // For the copy at (-4, -3), the clip leaves just source columns 5 and 6 and rows 4 and 5,
    // landing on pixels 1 and 2 in each direction.
    Painter one_by_one(want.View());
    one_by_one.PushClip(c.clip);
    one_by_one.Clear(0xFF336699u);
    one_by_one.CopyImage(src.View(), c.x, c.y);

    DrawList list;
    list.PushClip(c.clip);
    list.Clear(0xFF336699u);
    list.CopyImage(src.View(), c.x, c.y);
    Bitmap got = start.Clone();
    Painter replayed(got.View());
    // Replay is where the recorded clear and copy run as one, so the list has to be recorded in
    // the same order as the direct calls.
    list.Replay(replayed);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(got.At(x, y), want.At(x, y)) << "copy at " << c.x << "," << c.y << ": " << x << "," << y;
  }
}

// Degenerate input never crashes, never writes outside the target (the target is a
// window inside a larger bitmap whose rim must stay as it was; ASan watches the rest).
TEST(RasterPainter, DegenerateInputDrawsNothingOutside) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // These cover NaN and infinity, a matrix without an inverse, scales that shrink to nothing or
  // explode, and positions near the limit of int. The half-pixel shifts are the near misses: at
  // 19.5 the picture touches only the last column and row of the 20-pixel window, at -15.5 only
  // the first.
  const Affine transforms[] = {
      {kNaN, 0, 0, 1, 0, 0},          {1, 0, 0, 1, kInf, 0},
      {0, 0, 0, 0, 5, 5},             Affine::Scale(1e-9, 1e-9),
      Affine::Scale(1e9, 1e9),        Affine::Translate(-1e12, 3),
      Affine::Translate(2e9, 2e9),    Affine::Translate(-15.5, -15.5),
      Affine::Translate(19.5, 19.5),  Affine::RotateAbout(45, 1e7, -1e7),
      Affine{1e-7, 1, 1, 1e-7, 0, 0}, Affine::Translate(2147483000.0, 0),
  };
  std::mt19937 rng(14);
  const Bitmap src = reference::RandomBitmap(16, 16, rng);
  Mask mask(16, 16);
  Bitmap outer(40, 40);
  outer.Fill(0x11223344u);
  // Columns and rows 10 to 29 of the larger bitmap. A write just past the window lands in the rim,
  // where the final loop finds it.
  const BitmapView inner = outer.View().Sub({10, 10, 30, 30});
  for (const Affine& t : transforms) {
    // A new painter for each transform, so no state carries over from one case to the next.
    Painter painter(inner);
    painter.DrawImage(src.View(), t, 1.0f);
    painter.DrawMask(mask.View(), t, 0xFFFFFFFFu, 1.0f);
    painter.FillRect({0, 0, 50, 50}, t, 0xFF00FF00u);
    painter.TileImage(src.View(), {0, 0, 50, 50}, t);
    // Clamped first because converting a double beyond int's range is undefined behaviour in C++.
    // An infinite shift becomes 1e9, still far outside the target.
    painter.CopyImage(src.View(), static_cast<int>(std::clamp(t.tx, -1e9, 1e9)), 0);
  }
  Painter painter(inner);
  // Empty pictures, an empty path, an opacity of NaN and a painter without a target follow, each
  // to be survived without a crash.
  painter.DrawImage({}, Affine::Identity(), 1.0f);
  painter.DrawImage(src.View(), Affine::Identity(), std::numeric_limits<float>::quiet_NaN());
  painter.DrawMask({}, Affine::Identity(), 0xFFFFFFFFu, 1.0f);
  painter.FillPath(Path(), Affine::Identity(), Paint::Solid(0xFFFFFFFFu), 1.0f);
  painter.TileImage({}, {0, 0, 10, 10}, Affine::Identity());
  painter.PopClip();  // more pops than pushes keep the whole target
  Painter(BitmapView{}).DrawImage(src.View(), Affine::Identity(), 1.0f);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // What the window itself holds is not checked, since several of the draws above may rightly
      // change it.
      if (x >= 10 && x < 30 && y >= 10 && y < 30) continue;
      ASSERT_EQ(outer.At(x, y), 0x11223344u) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace nimbril::raster
