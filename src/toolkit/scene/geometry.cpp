/*
 * Stateless arithmetic on rectangles and affine matrices, each result returned as a new value. A
 * rectangle without positive width and height counts as empty, and the functions treat that as a
 * normal input. Matrix products are taken in float, while rotation and inversion compute in double
 * and narrow only the final entries.
 */
#include "toolkit/scene/geometry.h"

#include <numbers>

namespace nimbril::scene {

RectF Union(const RectF& a, const RectF& b) {
  // Skipping an empty side keeps its coordinates out of the result: {0,0,0,0} joined with
  // {50,50,60,60} stays {50,50,60,60} instead of stretching to the origin.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RectF Intersect(const RectF& a, const RectF& b) {
  RectF r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // Disjoint inputs leave crossed edges in r, so they are replaced by zeros.
  return r.IsEmpty() ? RectF{} : r;
}

bool Intersects(const RectF& a, const RectF& b) { return !Intersect(a, b).IsEmpty(); }

IntRect CoveringPixels(const RectF& r, int margin) {
  if (r.IsEmpty()) return {};
  // Clamp far outside any frame so the conversion to int is defined.
  auto clamp = [](float v) { return std::clamp(v, -1.0e8f, 1.0e8f); };
  // Edges round outwards before the margin is added: 0.2 to 3.1 with margin 1 becomes -1 to 5.
  return {static_cast<int>(std::floor(clamp(r.left))) - margin,
          static_cast<int>(std::floor(clamp(r.top))) - margin,
          static_cast<int>(std::ceil(clamp(r.right))) + margin,
          static_cast<int>(std::ceil(clamp(r.bottom))) + margin};
}

Affine Affine::RotateDegrees(float degrees) {
  const double rad = degrees * std::numbers::pi / 180.0;
  const float cs = static_cast<float>(std::cos(rad));
  const float sn = static_cast<float>(std::sin(rad));
  return {cs, sn, -sn, cs, 0, 0};
}

std::optional<Affine> Affine::Inverse() const {
  const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  // A transform that flattens the plane, such as a zero scale, has no inverse.
  if (std::fabs(det) < 1e-12) return std::nullopt;
  const double inv = 1.0 / det;
  Affine r;
  r.a = static_cast<float>(d * inv);
  r.b = static_cast<float>(-b * inv);
  r.c = static_cast<float>(-c * inv);
  r.d = static_cast<float>(a * inv);
  r.e = static_cast<float>((static_cast<double>(c) * f - static_cast<double>(d) * e) * inv);
  r.f = static_cast<float>((static_cast<double>(b) * e - static_cast<double>(a) * f) * inv);
  return r;
}

RectF Affine::MapRect(const RectF& r) const {
  const PointF p[4] = {Apply({r.left, r.top}), Apply({r.right, r.top}), Apply({r.left, r.bottom}),
                       Apply({r.right, r.bottom})};
  // Starting from a real corner keeps the origin out of the box.
  RectF out{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const PointF& q : p) {
    out.left = std::min(out.left, q.x);
    out.top = std::min(out.top, q.y);
    out.right = std::max(out.right, q.x);
    out.bottom = std::max(out.bottom, q.y);
  }
  return out;
}

Affine operator*(const Affine& l, const Affine& r) {
  return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b, l.a * r.c + l.c * r.d,
          l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
}

}  // namespace nimbril::scene
