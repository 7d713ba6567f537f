/*
 * Builds flattened polygons, either point by point or through static builders that push finished
 * contours. MoveTo opens the last contour for LineTo, while Close and Append shut it; the builders
 * leave it shut, so LineTo on their result does nothing until a MoveTo. Winding matters:
 * RoundRectStroke reverses its inner ring to leave a hole, and Stroke turns every piece the same
 * way so that they merge.
 */
#include "toolkit/raster/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbril::raster {
namespace {

// Quarter-circle arc points from angle a0 (radians), clockwise on screen.
void AppendArc(std::vector<PointF>& out, PointF centre, double rx, double ry, double a0) {
  // Enough segments that the chord error stays below a tenth of a pixel.
  const double r = std::max(rx, ry);
  // A chord's error is about r * angle^2 / 8, which with 2 * sqrt(r) steps comes to 0.08 whatever
  // r is; r = 100 gives 20 steps, and 64 is reached at r = 1024.
  const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(r) * 2.0)), 2, 64);
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (std::numbers::pi / 2) * i / steps;
    out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
}

std::vector<PointF> RoundRectPoints(const RectF& r, double rx, double ry) {
  // Negative radii become 0, which RoundRectStroke relies on: radius 3 with width 10 asks for an
  // inner radius of -2 and gets square corners.
  rx = std::clamp(std::isfinite(rx) ? rx : 0.0, 0.0, r.width / 2);
  ry = std::clamp(std::isfinite(ry) ? ry : 0.0, 0.0, r.height / 2);
  std::vector<PointF> pts;
  if (rx <= 0 || ry <= 0) {
    pts = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    return pts;
  }
  constexpr double kPi = std::numbers::pi;
  // The straight sides need no points of their own: they are the edges from one arc's end to the
  // next one's start.
  AppendArc(pts, {r.Right() - rx, r.y + ry}, rx, ry, -kPi / 2);
  AppendArc(pts, {r.Right() - rx, r.Bottom() - ry}, rx, ry, 0);
  AppendArc(pts, {r.x + rx, r.Bottom() - ry}, rx, ry, kPi / 2);
  AppendArc(pts, {r.x + rx, r.y + ry}, rx, ry, kPi);
  return pts;
}

}  // namespace

void Path::MoveTo(PointF p) {
  contours_.push_back({{p}});
  open_ = true;
}

void Path::LineTo(PointF p) {
  if (!open_) return;
  contours_.back().points.push_back(p);
}

void Path::Close() { open_ = false; }

Path Path::Rect(const RectF& r) {
  Path p;
  if (r.Empty()) return p;
  p.contours_.push_back({{{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}}});
  return p;
}

Path Path::RoundRect(const RectF& r, double radius_x, double radius_y) {
  Path p;
  if (r.Empty()) return p;
  p.contours_.push_back({RoundRectPoints(r, radius_x, radius_y)});
  return p;
}

Path Path::Triangle(PointF p0, PointF p1, PointF p2) {
  Path p;
  p.contours_.push_back({{p0, p1, p2}});
  return p;
}

Path Path::RoundRectStroke(const RectF& r, double radius_x, double radius_y, double width) {
  Path p;
  if (r.Empty() || !(width > 0)) return p;
  const double h = width / 2;
  const RectF outer{r.x - h, r.y - h, r.width + width, r.height + width};
  p.contours_.push_back({RoundRectPoints(outer, radius_x + h, radius_y + h)});
  const RectF inner{r.x + h, r.y + h, r.width - width, r.height - width};
  // A stroke as wide as the rectangle leaves no inner ring, so the outer one stands alone and is
  // solid.
  if (!inner.Empty()) {
    std::vector<PointF> in = RoundRectPoints(inner, radius_x - h, radius_y - h);
    std::reverse(in.begin(), in.end());
    p.contours_.push_back({std::move(in)});
  }
  return p;
}

Path Path::Stroke(const Path& outline, double width) {
  Path out;
  if (!(width > 0) || !std::isfinite(width)) return out;
  const double h = width / 2;
  // Every piece wound the same way, so overlaps add up instead of cancelling.
  auto add_positive = [&out](std::vector<PointF> pts) {
    // Twice the signed area; with y pointing down, a positive value means clockwise on screen.
    double area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const PointF a = pts[i], b = pts[(i + 1) % pts.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (area == 0) return;
    if (area < 0) std::reverse(pts.begin(), pts.end());
    out.contours_.push_back({std::move(pts)});
  };
  const int join_steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(h) * 6)), 8, 48);
  for (const Contour& c : outline.contours_) {
    const auto& pts = c.points;
    if (pts.size() < 2) continue;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const PointF a = pts[i], b = pts[(i + 1) % pts.size()];
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      // Repeated points have zero length and would divide by zero below; the edge that led there
      // has already added the join.
      if (!(len > 0) || !std::isfinite(len)) continue;
      // The edge's normal, h long: from (0,0) to (10,0) with h = 2 it is (0,2), so the quad spans
      // y from -2 to 2.
      const double nx = -dy / len * h, ny = dx / len * h;
      add_positive({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny},
                    {a.x - nx, a.y - ny}});
      std::vector<PointF> join;  // round join at b
      for (int k = 0; k < join_steps; ++k) {
        const double t = 2 * std::numbers::pi * k / join_steps;
        join.push_back({b.x + h * std::cos(t), b.y + h * std::sin(t)});
      }
      add_positive(std::move(join));
    }
  }
  return out;
}

void Path::Append(const Path& other) {
  contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
  open_ = false;
}

// A contour of one or two points encloses nothing and counts as empty, though Bounds still
// includes its points.
bool Path::Empty() const {
  return std::none_of(contours_.begin(), contours_.end(),
                      [](const Contour& c) { return c.points.size() >= 3; });
}

RectF Path::Bounds() const {
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  for (const Contour& c : contours_) {
    for (const PointF& q : c.points) {
      if (!any) {
        l = r = q.x;
        t = b = q.y;
        any = true;
      }
      l = std::min(l, q.x);
      r = std::max(r, q.x);
      t = std::min(t, q.y);
      b = std::max(b, q.y);
    }
  }
  return any ? RectF{l, t, r - l, b - t} : RectF{};
}

}  // namespace nimbril::raster
