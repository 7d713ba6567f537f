// Kept samples of a scaled or fractionally placed picture give the pixels that
// sampling the picture again gives, and never outlive the picture's content.
#include "toolkit/scene/presampled_image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "raster/raster_reference.h"
#include "toolkit/raster/painter.h"

namespace nimbril::scene {
namespace {

using raster::Affine;
using raster::Bitmap;

// Largest channel difference between two bitmaps of the same size.
int MaxDifference(const Bitmap& a, const Bitmap& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 32; c += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a.At(x, y) >> c) & 0xFF) -
                                         static_cast<int>((b.At(x, y) >> c) & 0xFF)));
  return worst;
}

TEST(PresampledImage, FramesAtTheSamePhaseMatchSamplingAgain) {
  struct Case {
    std::string name;
    Affine place;
  };
  const Case cases[] = {
      {"icon shrunk from 256 px", Affine::Translate(10.25, 7.5) * Affine::Scale(60.0 / 256, 60.0 / 256)},
      {"caption at a fractional offset", Affine::Translate(3.3, 4.6)},
      {"shadow slightly shrunk", Affine::Translate(5.75, 2.125) * Affine::Scale(0.94, 0.94)},
      {"mirrored", Affine::Translate(70.5, 3.25) * Affine::Scale(-1.2, 1)},
      {"whole-pixel offset", Affine::Translate(6, 9)},
  };
  std::mt19937 rng(41);
  const Bitmap src = raster::reference::RandomBitmap(256, 64, rng);
  const Bitmap background = raster::reference::RandomBitmap(120, 90, rng);
  for (const Case& c : cases) {
    PresampledImage presampled;
    // The page slides by whole pixels: the first frames sample, later ones reuse.
    for (int frame = 0; frame < 5; ++frame) {
      const Affine place = Affine::Translate(3 * frame, frame % 2) * c.place;
      const float opacity = frame == 3 ? 0.5f : 1.0f;
      Bitmap want = background.Clone(), got = background.Clone();
      raster::Painter(want.View()).DrawImage(src.View(), place, opacity);
      raster::Painter painter(got.View());
      presampled.Draw(painter, src.View(), 1, place, opacity);
      // Positions are 16.16 fixed point: a rounding in the last bit may move a weight.
      ASSERT_LE(MaxDifference(got, want), 1) << c.name << ", frame " << frame;
    }
  }
}

TEST(PresampledImage, NewContentIsSampledAfresh) {
  Bitmap red(32, 32), blue(32, 32);
  red.Fill(0xFFFF0000u);
  blue.Fill(0xFF0000FFu);
  const Affine place = Affine::Translate(4.5, 4.5) * Affine::Scale(0.5, 0.5);
  PresampledImage presampled;
  Bitmap target(40, 40);
  for (int frame = 0; frame < 3; ++frame) {
    raster::Painter painter(target.View());
    presampled.Draw(painter, red.View(), 1, place, 1.0f);
  }
  EXPECT_EQ(target.At(12, 12), 0xFFFF0000u);
  raster::Painter painter(target.View());
  presampled.Draw(painter, blue.View(), 2, place, 1.0f);
  EXPECT_EQ(target.At(12, 12), 0xFF0000FFu);
}

}  // namespace
}  // namespace nimbril::scene
