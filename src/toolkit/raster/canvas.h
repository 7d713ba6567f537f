#pragma once
// The drawing interface the scene renders through. A Painter draws at once into a
// target; a DrawList records the calls so that a FrameCompositor can replay them on
// both cores, each drawing its own band of rows.
//
// Coordinates are target pixels; pixel (x, y) covers [x, x+1) x [y, y+1) and is
// sampled at its centre. Transforms map the source's own coordinates (an image's
// pixel grid, a path's points) into the target. Views handed to a canvas must stay
// valid until the drawing is done (for a DrawList: until the frame is composited).
#include <cstdint>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/geometry.h"
#include "toolkit/raster/path.h"

namespace nimbril::raster {

// What a shape is filled with: one colour, or an image repeated in both directions
// whose grid is placed by pattern_to_shape (in the shape's own coordinates).
struct Paint {
  enum class Kind { kSolid, kTiled };
  Kind kind = Kind::kSolid;
  Argb color = 0xFF000000u;
  ConstBitmapView tile;
  Affine pattern_to_shape;

  static Paint Solid(Argb color) { return {Kind::kSolid, color, {}, {}}; }
  static Paint Tiled(ConstBitmapView tile, const Affine& pattern_to_shape = {}) {
    return {Kind::kTiled, 0, tile, pattern_to_shape};
  }
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Everything drawn is limited to the clip, which starts as the whole target.
  // PushClip intersects with the current clip; PopClip restores the one before.
  virtual void PushClip(const IntRect& rect) = 0;
  virtual void PopClip() = 0;

  // Replaces the pixels in the clip with the colour (no blending).
  virtual void Clear(Argb color) = 0;
  // Copies src with its top-left corner at (x, y), replacing what is there: the
  // cached background of a frame.
  virtual void CopyImage(const ConstBitmapView& src, int x, int y) = 0;
  // Clear followed by CopyImage: a painter fills only what the copy leaves
  // uncovered, so an opaque full-screen background is written once, not twice.
  virtual void ClearAndCopy(Argb color, const ConstBitmapView& src, int x, int y) {
    Clear(color);
    CopyImage(src, x, y);
  }
  // Draws src over the target through to_target with bilinear sampling, the image's
  // outside being transparent (so rotated edges come out smooth). opacity in [0, 1].
  virtual void DrawImage(const ConstBitmapView& src, const Affine& to_target,
                         float opacity) = 0;
  // Draws a coverage mask in one colour (text, halo, shadow).
  virtual void DrawMask(const MaskView& mask, const Affine& to_target, Argb color,
                        float opacity) = 0;
  // Fills the path, anti-aliased, with the nonzero rule.
  virtual void FillPath(const Path& path, const Affine& to_target, const Paint& paint,
                        float opacity) = 0;

  // Shorthands for the shapes the controls use.
  void FillRect(const RectF& r, const Affine& t, Argb color, float opacity = 1.0f) {
    FillPath(Path::Rect(r), t, Paint::Solid(color), opacity);
  }
  void FillRoundRect(const RectF& r, double radius, const Affine& t, Argb color,
                     float opacity = 1.0f) {
    FillPath(Path::RoundRect(r, radius, radius), t, Paint::Solid(color), opacity);
  }
  void StrokeRoundRect(const RectF& r, double radius, double width, const Affine& t,
                       Argb color, float opacity = 1.0f) {
    FillPath(Path::RoundRectStroke(r, radius, radius, width), t, Paint::Solid(color), opacity);
  }
  void FillTriangle(PointF p0, PointF p1, PointF p2, const Affine& t, Argb color,
                    float opacity = 1.0f) {
    FillPath(Path::Triangle(p0, p1, p2), t, Paint::Solid(color), opacity);
  }
  // Fills the rectangle with src repeated from the rectangle's top-left corner.
  void TileImage(const ConstBitmapView& src, const RectF& r, const Affine& t,
                 float opacity = 1.0f) {
    FillPath(Path::Rect(r), t, Paint::Tiled(src, Affine::Translate(r.x, r.y)), opacity);
  }
};

}  // namespace nimbril::raster
