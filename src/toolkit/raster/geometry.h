#pragma once
// Plane geometry of the compositor: integer pixel rectangles, float points and
// rectangles, and 2D affine transforms.
#include <algorithm>
#include <optional>

#include "base/int_rect.h"

namespace nimbril::raster {

using nimbril::IntRect;
using nimbril::Intersect;
using nimbril::Union;

struct PointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
  bool Empty() const { return !(width > 0) || !(height > 0); }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// The smallest pixel rectangle holding r (a NaN or infinite edge gives empty).
IntRect EnclosingRect(const RectF& r);

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Identity() { return {}; }
  static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Scale by s about the point (cx, cy).
  static Affine ScaleAbout(double sx, double sy, double cx, double cy) {
    return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy};
  }
  // Clockwise on screen (y down) by degrees about (cx, cy).
  static Affine RotateAbout(double degrees, double cx, double cy);

  PointF Map(PointF p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of a rectangle after the transform.
  RectF MapRect(const RectF& r) const;
  // this after first: (this * first)(p) == this(first(p)).
  Affine operator*(const Affine& first) const;
  // nullopt for a singular transform or a non-finite coefficient.
  std::optional<Affine> Inverse() const;

  bool IsFinite() const;
  bool IsTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  // A translation by whole pixels: images draw as straight copies.
  bool IsIntegerTranslation() const;
  friend bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace nimbril::raster
