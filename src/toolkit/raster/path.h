#pragma once
// Outlines for the anti-aliased shape filler: one or more closed polygons. Curves
// are flattened when the path is built, finely enough for the sizes on screen.
#include <vector>

#include "toolkit/raster/geometry.h"

namespace nimbril::raster {

class Path {
 public:
  // Starts a new closed contour at p.
  void MoveTo(PointF p);
  void LineTo(PointF p);
  // Closes the current contour; the next LineTo needs a MoveTo first.
  void Close();

  static Path Rect(const RectF& r);
  // Corner radii are clamped to half the width and height; 0 gives a plain rectangle.
  static Path RoundRect(const RectF& r, double radius_x, double radius_y);
  static Path Triangle(PointF p0, PointF p1, PointF p2);
  // The band of a stroke of the given width centred on the rounded rectangle's edge
  // (outer contour one way, inner the other, so the middle stays empty).
  static Path RoundRectStroke(const RectF& r, double radius_x, double radius_y, double width);
  // The band of a stroke of the given width along every closed contour of outline,
  // with round joins: a fillable path (the callout's outline with its pointer).
  static Path Stroke(const Path& outline, double width);
  // Appends other's contours (a union where they do not overlap, as a callout's box
  // and its pointer should).
  void Append(const Path& other);

  struct Contour {
    std::vector<PointF> points;  // implicitly closed
  };
  const std::vector<Contour>& Contours() const { return contours_; }
  bool Empty() const;
  RectF Bounds() const;  // of all points; {0,0,0,0} when empty

 private:
  std::vector<Contour> contours_;
  bool open_ = false;
};

}  // namespace nimbril::raster
