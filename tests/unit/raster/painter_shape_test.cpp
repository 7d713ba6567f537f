// Anti-aliased shapes: coverage against supersampled point-in-polygon counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "raster/raster_reference.h"
#include "toolkit/raster/painter.h"

namespace nimbril::raster {
namespace {

// Nonzero winding number of p for the path's closed contours.
int Winding(const Path& path, PointF p) {
  // Counts the edges that pass to the right of p, adding one for each with rising y and taking one
  // off for each with falling y. For a square from (0, 0) to (10, 10) and p = (5, 5), the right
  // edge counts once and the left edge does not, so the result is 1 or -1 depending on direction.
  int w = 0;
  for (const Path::Contour& c : path.Contours()) {
    const auto& pts = c.points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // The index wraps, so the last point joins the first and each contour is treated as closed
      // even without a repeated point.
      const PointF a = pts[i], b = pts[(i + 1) % pts.size()];
      const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      // One end of the edge is included and the other excluded. A vertex at exactly p.y therefore
      // belongs to one of two joined edges and is not counted twice, and horizontal edges never
      // count.
      if (a.y <= p.y && b.y > p.y && cross > 0) ++w;
      if (a.y > p.y && b.y <= p.y && cross < 0) --w;
    }
  }
  return w;
}

double ReferenceCoverage(const Path& path, const Affine& inv, int x, int y) {
  // 32 x 32 gives 1024 samples per pixel, so one sample is worth about a quarter of a level out of
  // 255.
  constexpr int kSub = 32;
  int inside = 0;
  for (int sy = 0; sy < kSub; ++sy)
    for (int sx = 0; sx < kSub; ++sx) {
      // Takes the centre of each small cell and maps it back into the path's own space, so the
      // path itself need not be transformed. The caller must pass the inverse of the drawing
      // transform.
      const PointF p = inv.Map({x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub});
      if (Winding(path, p) != 0) ++inside;
    }
  return static_cast<double>(inside) / (kSub * kSub);
}

struct ShapeCase {
  std::string name;
  Path path;
  Affine transform;
};

TEST(RasterShapes, FillMatchesSupersampledCoverage) {
  // Float rectangles are given as x, y, width and height. The fractional one starts at 3.3, so
  // column 3 is covered by 0.7 and should show about 178 of 255 along its straight left side.
  const ShapeCase cases[] = {
      {"pixel-aligned rectangle", Path::Rect({4, 4, 10, 6}), {}},
      {"fractional rectangle", Path::Rect({3.3, 2.75, 12.4, 9.1}), {}},
      {"rounded rectangle", Path::RoundRect({2.5, 3, 24, 18}, 6, 6), {}},
      {"rotated rounded rectangle", Path::RoundRect({0, 0, 20, 14}, 4, 4),
       Affine::RotateAbout(17, 16, 14) * Affine::Translate(6, 7)},
      {"callout pointer", Path::Triangle({5, 25}, {15, 25}, {10, 31.5}), {}},
      {"thin sliver", Path::Triangle({1, 1}, {30, 3}, {1, 2}), {}},
      {"stroke band", Path::RoundRectStroke({5, 5, 20, 16}, 5, 5, 2.5), {}},
      {"partly off the left and top", Path::Rect({-7.5, -3.2, 15, 12}), {}},
      {"partly off the right", Path::Triangle({20, 4}, {60, 10}, {25, 28}), {}},
      {"scaled for depth", Path::RoundRect({0, 0, 24, 24}, 5, 5),
       Affine::ScaleAbout(0.9346, 0.9346, 16, 16) * Affine::Translate(4, 4)},
  };
  for (const ShapeCase& c : cases) {
    Bitmap target(32, 32);
    // White over opaque black turns each colour channel into the coverage itself, from 0 to 255,
    // so reading the low byte is enough.
    target.Fill(0xFF000000u);
    Painter(target.View()).FillPath(c.path, c.transform, Paint::Solid(0xFFFFFFFFu), 1.0f);
    const Affine inv = *c.transform.Inverse();
    double worst = 0;
    int worst_x = 0, worst_y = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const double want = 255 * ReferenceCoverage(c.path, inv, x, y);
        const double got = target.At(x, y) & 0xFF;
        // The position of the worst pixel is kept so that a failure names where to look.
        if (std::fabs(got - want) > worst) {
          worst = std::fabs(got - want);
          worst_x = x;
          worst_y = y;
        }
        // Partly covered edges must still add up to full alpha, since the background was opaque.
        ASSERT_EQ(target.At(x, y) >> 24, 0xFFu);
      }
    // Sampling 32 x 32 points per pixel is itself a few levels off on an edge.
    EXPECT_LE(worst, 6.0) << c.name << " at " << worst_x << "," << worst_y;
  }
}

TEST(RasterShapes, StrokeLeavesTheMiddleEmpty) {
  Bitmap target(40, 40);
  Painter(target.View()).StrokeRoundRect({5, 5, 30, 30}, 6, 2, {}, 0xFFFF0000u);
  // The zeros expected here and at the corner rely on a new bitmap starting out transparent black.
  EXPECT_EQ(target.At(20, 20), 0u);       // centre untouched
  EXPECT_EQ(target.At(20, 5), 0xFFFF0000u);  // on the top edge
  EXPECT_EQ(target.At(5, 20), 0xFFFF0000u);  // on the left edge
  EXPECT_EQ(target.At(1, 1), 0u);         // outside the rounded corner
}

TEST(RasterShapes, StrokeOfAnyOutlineFollowsItsEdges) {
  // A callout: a box with a pointer below, stroked as one outline.
  Path outline;
  outline.MoveTo({5, 5});
  outline.LineTo({35, 5});
  outline.LineTo({35, 25});
  outline.LineTo({24, 25});
  outline.LineTo({20, 33});
  outline.LineTo({16, 25});
  outline.LineTo({5, 25});
  // Closing adds the edge from (5, 25) back to (5, 5), which the probe at (5, 15) checks.
  outline.Close();
  Bitmap target(40, 40);
  // A width of 2 reaches one unit to each side of the outline. The right edge at x = 35 thus
  // covers 34 to 36, so pixel 35, just outside the box, must be full, and so must pixel 5, just
  // inside the left edge.
  Painter(target.View()).FillPath(Path::Stroke(outline, 2), {}, Paint::Solid(0xFF00FF00u), 1.0f);
  const struct {
    int x, y;
    Pixel want;
  } cases[] = {
      {20, 5, 0xFF00FF00u},  {5, 15, 0xFF00FF00u},  {35, 15, 0xFF00FF00u},
      {10, 25, 0xFF00FF00u}, {20, 15, 0u},          {20, 27, 0u},  // inside the box and pointer
      {2, 2, 0u},            {38, 15, 0u},          {20, 36, 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(target.At(c.x, c.y), c.want) << c.x << "," << c.y;
  // Where joins and edges overlap, coverage still never exceeds full.
  EXPECT_EQ(target.At(35, 5), 0xFF00FF00u);
  // A width of zero or NaN encloses no area and must give an empty path.
  EXPECT_TRUE(Path::Stroke(outline, 0).Empty());
  EXPECT_TRUE(Path::Stroke(outline, std::numeric_limits<double>::quiet_NaN()).Empty());
}

TEST(RasterShapes, OpacityAndColourCombine) {
  Bitmap target(4, 4);
  target.Fill(0xFF0000FFu);
  // The alphas multiply: 128 / 255 * 0.5 is about 0.25, leaving red near 64 and blue near 191.
  Painter(target.View()).FillRect({0, 0, 4, 4}, {}, 0x80FF0000u, 0.5f);
  // Red at alpha 128 and half opacity: about a quarter red over blue.
  const auto want = reference::Over(reference::Scale(reference::Unpack(Premultiply(0x80FF0000u)), 0.5),
                                    reference::Unpack(0xFF0000FFu));
  EXPECT_LE(reference::Distance(target.At(2, 2), want), 1.0);
}

TEST(RasterShapes, TiledFillRepeatsFromTheRectangleCorner) {
  Bitmap tile(3, 2);
  const Pixel colours[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u,
                            0xFFFFFFFFu, 0xFF808080u, 0xFF000000u};
  // Fills row by row: i = 4 is column 1 of row 1.
  for (int i = 0; i < 6; ++i) tile.At(i % 3, i / 3) = colours[i];
  Bitmap target(20, 20);
  // The area is four tiles wide but four and a half high, so the last row of tiles is cut.
  Painter(target.View()).TileImage(tile.View(), {2, 3, 12, 9}, {});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x < 14 && y >= 3 && y < 12;
      // The pattern is counted from the rectangle's corner (2, 3), not from the target's origin.
      // Pixel (5, 4) gives row 1 and column 0 of the tile, which is colours[3].
      const Pixel want = inside ? colours[((y - 3) % 2) * 3 + (x - 2) % 3] : 0u;
      ASSERT_EQ(target.At(x, y), want) << x << "," << y;
    }
}

TEST(RasterShapes, RoundRectRadiusIsClampedToTheSize) {
  // A radius larger than half the side makes an ellipse, not a broken outline.
  const RectF bounds = Path::RoundRect({0, 0, 10, 6}, 50, 50).Bounds();
  // Corner radii left at 50 would push outline points beyond the 10x6 rectangle, and the bounds
  // would no longer match its size.
  EXPECT_NEAR(bounds.x, 0, 1e-9);
  EXPECT_NEAR(bounds.width, 10, 1e-9);
  EXPECT_NEAR(bounds.height, 6, 1e-9);
}

}  // namespace
}  // namespace nimbril::raster
