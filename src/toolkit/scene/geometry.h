#pragma once
// Plain 2D geometry for the scene: points, axis-aligned rectangles and affine
// transforms. Floating point throughout; pixels are rounded only when drawn.
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/int_rect.h"

namespace nimbril::scene {

struct PointF {
  float x = 0;
  float y = 0;
};

struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool IsEmpty() const { return !(right > left && bottom > top); }
  bool Contains(PointF p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  static RectF FromXYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
};

RectF Union(const RectF& a, const RectF& b);  // an empty side is ignored
RectF Intersect(const RectF& a, const RectF& b);
bool Intersects(const RectF& a, const RectF& b);

using nimbril::IntRect;
using nimbril::Intersect;
using nimbril::Union;
// The smallest whole-pixel rectangle covering r, grown by `margin` pixels.
IntRect CoveringPixels(const RectF& r, int margin = 0);

// x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine Translate(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine RotateDegrees(float degrees);
  // Scale by s about the point (cx, cy).
  static Affine ScaleAbout(float s, float cx, float cy) { return {s, 0, 0, s, cx - s * cx, cy - s * cy}; }

  PointF Apply(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  std::optional<Affine> Inverse() const;
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
  bool IsTranslateOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  // Axis-aligned scale and translation, no rotation or skew.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  // Bounding box of the transformed rectangle.
  RectF MapRect(const RectF& r) const;
};

// (lhs * rhs) applies rhs first, then lhs.
Affine operator*(const Affine& lhs, const Affine& rhs);

}  // namespace nimbril::scene
