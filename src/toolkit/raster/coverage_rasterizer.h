#pragma once
// Anti-aliased polygon coverage by signed-area accumulation: each edge adds the area
// it sweeps to the cells of the rows it crosses, and a running sum along a row gives
// each pixel's exact coverage (nonzero winding, clamped to 1).
#include <cstdint>
#include <vector>

#include "toolkit/raster/geometry.h"

namespace nimbril::raster::detail {

class CoverageRasterizer {
 public:
  // Starts over for the pixels of area (target coordinates, not empty).
  void Reset(const IntRect& area);
  // Adds one edge in target coordinates; parts outside the area are folded onto its
  // left or right border, which keeps the coverage inside exact.
  void AddLine(PointF p0, PointF p1);
  // Coverage 0..255 of row y into out[0 .. area width).
  void RowCoverage(int y, std::uint8_t* out) const;

 private:
  void AddInside(double x0, double y0, double x1, double y1);

  IntRect area_;
  int row_stride_ = 0;
  std::vector<float> acc_;
};

}  // namespace nimbril::raster::detail
