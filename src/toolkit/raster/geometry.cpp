/*
 * Rounds float rectangles to pixels and does the algebra of affine transforms. Results that could
 * not be used further are filtered here: a non-finite or empty rectangle comes back as the default
 * one, and a transform that cannot be inverted as nullopt.
 */
#include "toolkit/raster/geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace nimbril::raster {

IntRect EnclosingRect(const RectF& r) {
  // Far beyond any bitmap but safe to convert and subtract without overflow.
  constexpr double kLimit = 1 << 28;
  // Rounds outwards, so a partly covered pixel counts: x = 1.2 with width 2.5 gives 1 to 4.
  const double l = std::floor(r.x), t = std::floor(r.y);
  const double rr = std::ceil(r.x + r.width), b = std::ceil(r.y + r.height);
  if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(rr) && std::isfinite(b))) return {};
  IntRect out{static_cast<int>(std::clamp(l, -kLimit, kLimit)),
              static_cast<int>(std::clamp(t, -kLimit, kLimit)),
              static_cast<int>(std::clamp(rr, -kLimit, kLimit)),
              static_cast<int>(std::clamp(b, -kLimit, kLimit))};
  return out.Empty() ? IntRect{} : out;
}

Affine Affine::RotateAbout(double degrees, double cx, double cy) {
  const double rad = degrees * std::numbers::pi / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  // y points down, so a positive angle turns clockwise on screen.
  Affine r{cs, sn, -sn, cs, 0, 0};
  // Read from right to left: the centre moves to the origin, the turn happens there, and the
  // centre moves back.
  return Translate(cx, cy) * r * Translate(-cx, -cy);
}

RectF Affine::MapRect(const RectF& r) const {
  // A turn can make any corner the extreme one, so two opposite corners would not be enough.
  const PointF p[4] = {Map({r.x, r.y}), Map({r.Right(), r.y}), Map({r.x, r.Bottom()}),
                       Map({r.Right(), r.Bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, b = p[0].y;
  for (const PointF& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    b = std::max(b, q.y);
  }
  return {l, t, rr - l, b - t};
}

Affine Affine::operator*(const Affine& f) const {
  return {a * f.a + c * f.b,      b * f.a + d * f.b,      a * f.c + c * f.d,
          b * f.c + d * f.d,      a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

bool Affine::IsFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
         std::isfinite(tx) && std::isfinite(ty);
}

std::optional<Affine> Affine::Inverse() const {
  if (!IsFinite()) return std::nullopt;
  const double det = a * d - b * c;
  // A uniform scale of 1e-7 has determinant 1e-14 and counts as singular.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
  const double id = 1.0 / det;
  Affine inv{d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  // Finite coefficients can still overflow in the products above.
  if (!inv.IsFinite()) return std::nullopt;
  return inv;
}

bool Affine::IsIntegerTranslation() const {
  // Below 2^28 the offsets convert to int without overflow.
  return IsTranslation() && std::isfinite(tx) && std::isfinite(ty) && tx == std::round(tx) &&
         ty == std::round(ty) && std::fabs(tx) < (1 << 28) && std::fabs(ty) < (1 << 28);
}

}  // namespace nimbril::raster
