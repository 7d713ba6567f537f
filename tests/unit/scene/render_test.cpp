// Small composited scenes against pictures drawn as text, one character a pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scene/scene_test_support.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene_renderer.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

// '.' black, 'W' white, 'R' red, 'B' blue, 'h' white at half, 'H' white at a
// quarter over white at half, '?' an edge pixel that may be anything.
bool Matches(char c, raster::Pixel p) {
  auto near = [&](raster::Pixel want) {
    for (int s = 0; s < 32; s += 8) {
      if (std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((want >> s) & 0xFF)) > 2) return false;
    }
    return true;
  };
  switch (c) {
    case '.': return near(0xFF000000u);
    case 'W': return near(0xFFFFFFFFu);
    case 'R': return near(0xFFFF0000u);
    case 'B': return near(0xFF0000FFu);
    case 'H': return near(0xFFA0A0A0u);
    case 'h': return near(0xFF808080u);
    case '?': return true;
  }
  return false;
}

void ExpectPicture(const raster::Bitmap& b, const std::vector<std::string>& rows) {
  ASSERT_EQ(static_cast<int>(rows.size()), b.Height());
  for (int y = 0; y < b.Height(); ++y) {
    ASSERT_EQ(static_cast<int>(rows[y].size()), b.Width());
    for (int x = 0; x < b.Width(); ++x) {
      EXPECT_TRUE(Matches(rows[y][x], b.At(x, y)))
          << "pixel " << x << "," << y << " is " << std::hex << b.At(x, y) << ", wanted '" << rows[y][x] << "'";
    }
  }
}

struct RenderFixture : SceneFixture {
  RenderFixture() : SceneFixture(12, 8), comp(scene, false) { comp.Renderer().SetFillColor(0xFF000000u); }
  const raster::Bitmap& Frame() {
    clock.Advance(0.02);
    comp.RenderFrame(clock.NowSeconds());
    return comp.BackBuffer();
  }
  ShapeNode& Box(Node& parent, float l, float t, float w, float h, raster::Argb color) {
    ShapeNode& n = parent.Add<ShapeNode>();
    n.SetBounds(l, t, w, h);
    ShapeStyle s;
    s.fill = color;
    s.stroke_enabled = false;
    n.SetStyle(s);
    return n;
  }
  SceneCompositor comp;
};

TEST(Render, OpacityMultipliesDownTheTreeAndClippingCutsChildren) {
  RenderFixture f;
  ShapeNode& panel = f.Box(f.scene.Root(), 1, 1, 4, 4, 0xFFFFFFFFu);
  panel.SetOpacity(0.5f);
  f.Box(panel, 1, 1, 2, 2, 0xFFFFFFFFu).SetOpacity(0.5f);
  Node& clip = f.scene.Root().Add<Node>();
  clip.SetBounds(7, 1, 3, 3);
  clip.SetClipChildren(true);
  f.Box(clip, 1, 1, 5, 5, 0xFFFF0000u);
  ExpectPicture(f.Frame(), {
                               "............",
                               ".hhhh.......",
                               ".hHHh...RR..",
                               ".hHHh...RR..",
                               ".hhhh.......",
                               "............",
                               "............",
                               "............",
                           });
}

TEST(Render, DepthAndRotationPlaceImagesThroughTheFullTransform) {
  RenderFixture f;
  // A 2 x 1 picture, red then blue, stretched to 4 x 2 and turned a quarter.
  raster::Bitmap pic(2, 1);
  pic.At(0, 0) = 0xFFFF0000u;
  pic.At(1, 0) = 0xFF0000FFu;
  ImageNode& img = f.scene.Root().Add<ImageNode>();
  img.SetBitmap(raster::SharedBitmap::Publish(std::move(pic)));
  img.SetBounds(0, 3, 4, 2);
  img.SetRotateAngle(90);  // about its centre (2, 4): now 2 wide, 4 tall, red on top
  // A white 4 x 4 square twice as far away: half size about the scene centre (6, 4).
  f.Box(f.scene.Root(), 6, 0, 4, 4, 0xFFFFFFFFu).SetZ(kCameraDistancePx);
  ExpectPicture(f.Frame(), {
                               "............",
                               "????........",
                               "????..WW....",
                               "????..WW....",
                               "????........",
                               "????........",
                               "????........",
                               "............",
                           });
  const raster::Bitmap& b = f.comp.BackBuffer();
  // Turned a quarter clockwise the picture stands in x 1..3, y 2..6: red on top,
  // blue below, soft only at its rim.
  for (int x = 1; x <= 2; ++x) {
    EXPECT_GT((b.At(x, 2) >> 16) & 0xFF, 0x80u) << std::hex << b.At(x, 2);
    EXPECT_LT(b.At(x, 2) & 0xFF, 0x40u) << std::hex << b.At(x, 2);
    EXPECT_GT(b.At(x, 5) & 0xFF, 0x80u) << std::hex << b.At(x, 5);
    EXPECT_LT((b.At(x, 5) >> 16) & 0xFF, 0x40u) << std::hex << b.At(x, 5);
  }
  EXPECT_EQ(b.At(0, 0), 0xFF000000u);
  EXPECT_EQ(b.At(4, 4), 0xFF000000u);
}

TEST(Render, OnlyTheDamagedAreaIsRepainted) {
  RenderFixture f;
  ShapeNode& a = f.Box(f.scene.Root(), 0, 0, 2, 2, 0xFFFFFFFFu);
  f.Box(f.scene.Root(), 9, 5, 2, 2, 0xFFFFFFFFu);
  f.Frame();
  // Mark a pixel far from the change: a partial repaint leaves it alone.
  const_cast<raster::Bitmap&>(f.comp.BackBuffer()).At(10, 6) = 0xFF0000FFu;
  a.SetX(1);
  const FrameDamage d = f.scene.Advance(f.clock.NowSeconds());
  ASSERT_FALSE(d.full);
  f.comp.Renderer().Render(f.scene, const_cast<raster::Bitmap&>(f.comp.BackBuffer()).View(), d);
  ExpectPicture(f.comp.BackBuffer(), {
                                         ".WW.........",
                                         ".WW.........",
                                         "............",
                                         "............",
                                         "............",
                                         ".........WW.",
                                         ".........WB.",
                                         "............",
                                     });
  // An idle frame draws nothing at all.
  EXPECT_TRUE(f.comp.RenderFrame(f.clock.NowSeconds() + 1).Empty());
  EXPECT_EQ(f.comp.BackBuffer().At(10, 6), 0xFF0000FFu);
}

TEST(Render, ImagesStretchFitAndTile) {
  RenderFixture f;
  raster::Bitmap two(2, 1);
  two.At(0, 0) = 0xFFFF0000u;
  two.At(1, 0) = 0xFFFFFFFFu;
  const raster::SharedBitmap pic = raster::SharedBitmap::Publish(std::move(two));
  ImageNode& tiled = f.scene.Root().Add<ImageNode>();
  tiled.SetBitmap(pic);
  tiled.SetMode(ImageMode::Tile);
  tiled.SetBounds(0, 0, 5, 2);
  ImageNode& fitted = f.scene.Root().Add<ImageNode>();
  fitted.SetBitmap(pic);
  fitted.SetMode(ImageMode::Fit);
  fitted.SetBounds(6, 2, 6, 6);  // a 2:1 picture fitted into 6 x 6: 6 x 3, centred
  EXPECT_FLOAT_EQ(fitted.PictureRect().top, 1.5f);
  EXPECT_FLOAT_EQ(fitted.PictureRect().Height(), 3);
  ExpectPicture(f.Frame(), {
                               "RWRWR.......",
                               "RWRWR.......",
                               "....????????",
                               "....????????",
                               "....????????",
                               "....????????",
                               "....????????",
                               "....????????",
                           });
  // The fitted picture, stretched threefold and soft at its rim (the soft edge
  // reaches half a source pixel, here one and a half screen pixels, past it): red
  // on the left of its middle row, white on the right, dark above it.
  const raster::Bitmap& b = f.comp.BackBuffer();
  EXPECT_GT((b.At(7, 4) >> 16) & 0xFF, 0xC0u) << std::hex << b.At(7, 4);
  EXPECT_LT(b.At(7, 4) & 0xFF, 0x20u) << std::hex << b.At(7, 4);
  EXPECT_GT(b.At(10, 4) & 0xFF, 0xC0u) << std::hex << b.At(10, 4);
  EXPECT_LT(b.At(10, 2) & 0xFF, 0x40u) << std::hex << b.At(10, 2);
}

TEST(Render, DisabledNodesDrawAtSixtyPercent) {
  RenderFixture f;
  f.Box(f.scene.Root(), 0, 0, 1, 1, 0xFFFFFFFFu).SetEnabled(false);
  const raster::Pixel p = f.Frame().At(0, 0);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 153, 2);
}

TEST(Render, CalloutPointerIsFilledAndHitTested) {
  SceneFixture f(20, 20);
  SceneCompositor comp(f.scene, false);
  comp.Renderer().SetFillColor(0xFF000000u);
  CalloutNode& c = f.scene.Root().Add<CalloutNode>();
  c.SetBounds(0, 0, 20, 20);
  ShapeStyle s;
  s.fill = 0xFFFFFFFFu;
  s.stroke_enabled = false;
  c.SetStyle(s);
  c.SetCallout(8, 6, CalloutSide::Top);
  comp.RenderFrame(1);
  const raster::Bitmap& b = comp.BackBuffer();
  EXPECT_EQ(b.At(10, 4), 0xFFFFFFFFu);  // inside the pointer
  EXPECT_EQ(b.At(2, 3), 0xFF000000u);   // beside it, above the box
  EXPECT_EQ(b.At(2, 10), 0xFFFFFFFFu);  // the box
  EXPECT_EQ(f.scene.HitTest({10, 4}), &c);
  EXPECT_NE(f.scene.HitTest({2, 3}), &c);
}

}  // namespace
}  // namespace nimbril::scene
