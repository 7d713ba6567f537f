/*
 * The compositor is checked by rendering one recorded draw list through it and replaying the same
 * list on a single plain painter, then demanding identical pixels. A shared fixture records the
 * list from seeded random pictures, so both routes get the same input. One test renders the whole
 * target twice with the same compositor, and the other renders a damaged rectangle and checks that
 * the pixels around it keep their old colour.
 */
#include "toolkit/raster/frame_compositor.h"

#include <gtest/gtest.h>

#include <random>

#include "raster/raster_reference.h"
#include "toolkit/raster/painter.h"

namespace nimbril::raster {
namespace {

// A small frame touching every operation, recorded once.
struct Frame {
  // The list is recorded from views of these members, so they have to stay alive and unmoved while
  // it is replayed.
  Bitmap background, icon;
  Mask caption;
  DrawList list;

  Frame() {
    std::mt19937 rng(41);
    background = reference::RandomBitmap(160, 150, rng);
    icon = reference::RandomBitmap(32, 32, rng);
    caption = Mask(30, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 30; ++x) caption.Row(y)[x] = static_cast<std::uint8_t>(rng());
    list.CopyImage(background.View(), 0, 0);
    for (int i = 0; i < 6; ++i) {
      const Affine page = Affine::ScaleAbout(0.93, 0.93, 80, 75);
      const Affine at = page * Affine::RotateAbout(i * 2.5, 20 + i * 20, 20 + i * 18) *
                        Affine::Translate(4 + i * 20, 4 + i * 18);
      list.DrawImage(icon.View(), at, 0.5f);
      list.DrawMask(caption.View(), at * Affine::Translate(0, 34), 0xFFFFFFFFu, 0.5f);
      // The clip applies to the rounded rectangle alone. The matching PopClip lets the next round
      // draw its image and caption unclipped, and a replay that lost this nesting would give
      // different pixels.
      list.PushClip({0, 0, 150, 140});
      list.FillRoundRect({0, 0, 30, 30}, 5, at, 0x40000000u);
      list.PopClip();
    }
  }
};

TEST(RasterFrameCompositor, BothCoresDrawWhatOnePainterDraws) {
  Frame f;
  Bitmap one(160, 150), two(160, 150);
  Painter painter(one.View());
  f.list.Replay(painter);
  FrameCompositor compositor(true);
  // Equality is exact, so splitting the work must not shift sampling positions or rounding where
  // the parts meet.
  compositor.Render(two.View(), two.Bounds(), f.list);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_EQ(two.At(x, y), one.At(x, y)) << x << "," << y;
  // Again, so the helper thread is reused rather than started per frame.
  Bitmap three(160, 150);
  compositor.Render(three.View(), three.Bounds(), f.list);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_EQ(three.At(x, y), one.At(x, y)) << x << "," << y;
}

TEST(RasterFrameCompositor, DamagedAreaLeavesTheRestAlone) {
  Frame f;
  Bitmap target(160, 150);
  target.Fill(0xFF123456u);
  FrameCompositor compositor(true);
  // The sides are left, top, right and bottom, with the right and bottom ones excluded: columns 20
  // to 89 and rows 30 to 139. Several of the turned icons cross its border, which puts the
  // clipping of transformed draws to the test.
  const IntRect damage{20, 30, 90, 140};
  compositor.Render(target.View(), damage, f.list);
  Bitmap full(160, 150);
  Painter painter(full.View());
  f.list.Replay(painter);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 160; ++x)
      ASSERT_EQ(target.At(x, y), damage.Contains(x, y) ? full.At(x, y) : 0xFF123456u)
          << x << "," << y;
}

}  // namespace
}  // namespace nimbril::raster
