/*
 * Finds the slot under a point by building the cells in index order and taking the first that
 * holds it. Cells include all four edges, so a point on a border shared by two cells belongs to
 * the lower slot. The exact test uses plain cells; the drop tests widen the outer columns, then
 * compare x with the icon to choose between a slot and the next. The column count must not be zero
 * when there are slots, because it is a divisor.
 */
#include "view/drop_hit_test.h"

#include "view/grid_rounding.h"

namespace nimbril {
namespace {

constexpr int kLaterPageLeftPx = 3;  // pages after the first keep their edge for the flip
constexpr int kStripRightInsetPx = 3;

struct Cell {
  int left, top, right, bottom;
  bool Contains(scene::PointF p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
};

int Column(const GridMetrics& m, int i) { return i % m.columns; }
int Row(const GridMetrics& m, int i) { return i / m.columns; }
int ColumnStep(const GridMetrics& m) { return m.cell_width + m.column_gap; }
int RowStep(const GridMetrics& m) { return m.cell_height + m.vert_space; }

// The cell of slot i with its rows starting at `top`.
Cell ExactCell(const GridMetrics& m, int i, int top) {
  const double half = m.icon_size / 2.0;
  Cell c;
  // A cell starts half an icon left of its icon. With icon size 64, left margin 100 and column
  // step 100, slot 1 spans x 168 to 268 around an icon at 200 to 264.
  c.left = RoundHalfEven(-half + m.margin_left + Column(m, i) * static_cast<double>(ColumnStep(m)));
  c.top = RoundHalfEven(-half + top + Row(m, i) * static_cast<double>(RowStep(m)));
  c.right = c.left + ColumnStep(m);
  c.bottom = c.top + RowStep(m);
  return c;
}

Cell DropCell(const GridMetrics& m, int i, int top, bool first_page, int monitor_width) {
  Cell c = ExactCell(m, i, top);
  const int col = Column(m, i);
  if (col == 0) {
    c.right = RoundHalfEven(-m.icon_size / 2.0 + m.margin_left + ColumnStep(m));
    c.left = first_page ? 0 : kLaterPageLeftPx;
  } else if (col == m.columns - 1) {
    c.right = monitor_width;
  }
  return c;
}

int IconLeft(const GridMetrics& m, int i) { return m.margin_left + Column(m, i) * ColumnStep(m); }

// Past this x a point beside slot i's icon means the slot after it.
int NextSlotX(const GridMetrics& m, int i) {
  return RoundHalfEven(IconLeft(m, i) + m.icon_size - m.cell_width / 2.0);
}

}  // namespace

int HitTestExactSlot(const GridMetrics& m, scene::PointF p) {
  for (int i = 0; i < m.items_per_page; ++i) {
    if (ExactCell(m, i, m.margin_top).Contains(p)) return i;
  }
  return -1;
}

DropHit HitTestDropSlot(const GridMetrics& m, scene::PointF p, bool first_page, int monitor_width) {
  DropHit hit;
  const int last = m.items_per_page - 1;
  for (int i = 0; i <= last; ++i) {
    const Cell cell = DropCell(m, i, m.margin_top, first_page, monitor_width);
    if (cell.Contains(p)) {
      const Cell icon{IconLeft(m, i), cell.top, IconLeft(m, i) + m.icon_size, cell.bottom};
      hit.slot = i;
      hit.on_icon = icon.Contains(p);
      // The icon box is as tall as the cell, so x alone decides on_icon. The first column keeps
      // its own slot on both sides of its icon.
      if (!hit.on_icon && Column(m, i) != 0 && p.x >= NextSlotX(m, i)) hit.slot = i + 1;
      return hit;
    }
    if (i == 0) {
      // Tested before slot 1, so the strip wins where it overlaps the tops of the other first-row
      // cells, which begin half an icon above margin_top.
      const Cell strip{cell.left, 0, monitor_width - kStripRightInsetPx, m.margin_top};
      if (strip.Contains(p)) return {0, false};
    }
    if (i == last) return {i, false};
  }
  return hit;
}

int HitTestFolderSlot(const GridMetrics& m, scene::PointF p, int content_top, int monitor_width, int slot_count) {
  for (int i = 0; i < slot_count; ++i) {
    if (!DropCell(m, i, content_top, /*first_page=*/true, monitor_width).Contains(p)) continue;
    // The result can equal slot_count, when the point is in the right part of the last slot.
    return p.x >= RoundHalfEven(IconLeft(m, i) + m.cell_width / 2.0) ? i + 1 : i;
  }
  return slot_count - 1;
}

}  // namespace nimbril
