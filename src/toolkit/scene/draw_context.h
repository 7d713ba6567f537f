#pragma once
// What a node draws with: the canvas, the transform from its own coordinates to
// the target's pixels, and its opacity multiplied down the tree.
#include "toolkit/raster/canvas.h"
#include "toolkit/scene/geometry.h"

namespace nimbril::scene {

class DrawContext {
 public:
  DrawContext(raster::Canvas& canvas, const raster::Affine& transform, float opacity)
      : canvas(canvas), transform(transform), opacity(opacity) {}

  raster::Canvas& canvas;
  raster::Affine transform;
  float opacity;
};

inline raster::Affine ToRaster(const Affine& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }
inline raster::RectF ToRaster(const RectF& r) { return {r.left, r.top, r.Width(), r.Height()}; }
inline raster::PointF ToRaster(PointF p) { return {p.x, p.y}; }

}  // namespace nimbril::scene
