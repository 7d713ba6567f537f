/*
 * Turns polygon edges into per-pixel coverage without storing or sorting them. Reset sizes a grid
 * of float cells for the area, AddLine clips an edge and cuts it at the side borders, AddInside
 * spreads the signed area of the pieces over the cells, and RowCoverage sums a row into bytes. A
 * cell holds the change in coverage from its left neighbour, so a shape must be closed for the sum
 * to return to zero beyond it.
 */
#include "toolkit/raster/coverage_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace nimbril::raster::detail {

void CoverageRasterizer::Reset(const IntRect& area) {
  area_ = area;
  row_stride_ = area.Width() + 2;  // cells up to x = width + 1 take the right border's share
  acc_.assign(static_cast<std::size_t>(row_stride_) * area.Height(), 0.0f);
}

void CoverageRasterizer::AddLine(PointF p0, PointF p1) {
  double x0 = p0.x - area_.left, y0 = p0.y - area_.top;
  double x1 = p1.x - area_.left, y1 = p1.y - area_.top;
  // A NaN or infinite end would spoil the running sum of its rows, so the edge is dropped.
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
  if (y0 == y1) return;
  // Rows outside the area never matter: clip to its top and bottom.
  const double height = area_.Height();
  const double top = std::max(std::min(y0, y1), 0.0), bottom = std::min(std::max(y0, y1), height);
  if (top >= bottom) return;
  auto x_at = [&](double y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
  const bool down = y0 < y1;
  // An upward edge still runs from bottom to top here, which is how AddInside learns its sign.
  double ya = down ? top : bottom, yb = down ? bottom : top;
  double xa = x_at(ya), xb = x_at(yb);
  // Split where the edge crosses the left or right border; outside parts run along it.
  const double width = area_.Width();
  double cuts[2];
  int n = 0;
  for (double border : {0.0, width}) {
    if ((xa - border) * (xb - border) < 0) {
      cuts[n++] = ya + (yb - ya) * (border - xa) / (xb - xa);
    }
  }
  // The left border is tried first, so a leftward edge finds its cuts in reverse; multiplying by
  // (yb - ya) compares them along the direction of travel.
  if (n == 2 && (cuts[0] - ya) * (yb - ya) > (cuts[1] - ya) * (yb - ya)) std::swap(cuts[0], cuts[1]);
  double sy = ya, sx = xa;
  for (int i = 0; i <= n; ++i) {
    const double ey = i < n ? cuts[i] : yb;
    const double ex = i < n ? x_at(ey) : xb;
    // After the cuts the midpoint tells which side a piece is on. Left pieces count in full from
    // column 0; right ones go to cell width, which RowCoverage does not read.
    const double mid = (sx + ex) / 2;
    if (mid <= 0) {
      AddInside(0, sy, 0, ey);
    } else if (mid >= width) {
      AddInside(width, sy, width, ey);
    } else {
      AddInside(std::clamp(sx, 0.0, width), sy, std::clamp(ex, 0.0, width), ey);
    }
    sy = ey;
    sx = ex;
  }
}

void CoverageRasterizer::AddInside(double px0, double py0, double px1, double py1) {
  if (py0 == py1) return;
  float dir = 1.0f;
  if (py0 > py1) {
    dir = -1.0f;
    std::swap(px0, px1);
    std::swap(py0, py1);
  }
  const double dxdy = (px1 - px0) / (py1 - py0);
  double x = px0;
  const int y_first = std::max(0, static_cast<int>(std::floor(py0)));
  const int y_end = std::min(area_.Height(), static_cast<int>(std::ceil(py1)));
  x = std::clamp(x, 0.0, static_cast<double>(area_.Width()));
  for (int y = y_first; y < y_end; ++y) {
    float* row = acc_.data() + static_cast<std::size_t>(y) * row_stride_;
    const double dy = std::min(static_cast<double>(y + 1), py1) - std::max(static_cast<double>(y), py0);
    // Clamped so that rounding never steps a cell outside the row.
    const double xnext = std::clamp(x + dxdy * dy, 0.0, static_cast<double>(area_.Width()));
    const float d = static_cast<float>(dy) * dir;
    const double lo = std::min(x, xnext), hi = std::max(x, xnext);
    const double lo_floor = std::floor(lo);
    const int lo_i = static_cast<int>(lo_floor);
    const int hi_i = static_cast<int>(std::ceil(hi));
    if (hi_i <= lo_i + 1) {
      // A vertical edge at x = 2.25 over a full row puts 0.75 in cell 2 and 0.25 in cell 3, so the
      // sums read 0.75, then 1.
      const float xmf = static_cast<float>(0.5 * (x + xnext) - lo_floor);
      row[lo_i] += d - d * xmf;
      row[lo_i + 1] += d * xmf;
    } else {
      const double s = 1.0 / (hi - lo);
      const double lo_frac = lo - lo_floor;
      // a0 and am are the triangles at the two ends. From x = 0.5 to 2.5 over a full row the cells
      // get 0.0625, 0.4375, 0.4375 and 0.0625, adding up to d.
      const double a0 = 0.5 * s * (1 - lo_frac) * (1 - lo_frac);
      const double hi_frac = hi - hi_i + 1;
      const double am = 0.5 * s * hi_frac * hi_frac;
      row[lo_i] += static_cast<float>(d * a0);
      if (hi_i == lo_i + 2) {
        row[lo_i + 1] += static_cast<float>(d * (1 - a0 - am));
      } else {
        const double a1 = s * (1.5 - lo_frac);
        row[lo_i + 1] += static_cast<float>(d * (a1 - a0));
        for (int xi = lo_i + 2; xi < hi_i - 1; ++xi) row[xi] += static_cast<float>(d * s);
        const double a2 = a1 + (hi_i - lo_i - 3) * s;
        row[hi_i - 1] += static_cast<float>(d * (1 - a2 - am));
      }
      row[hi_i] += static_cast<float>(d * am);
    }
    x = xnext;
  }
}

void CoverageRasterizer::RowCoverage(int y, std::uint8_t* out) const {
  const float* row = acc_.data() + static_cast<std::size_t>(y - area_.top) * row_stride_;
  float sum = 0;
  for (int x = 0; x < area_.Width(); ++x) {
    sum += row[x];
    const float c = std::min(1.0f, std::fabs(sum));
    out[x] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
  }
}

}  // namespace nimbril::raster::detail
