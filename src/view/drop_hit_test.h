#pragma once
// Where a dragged icon would land: the slot under a point of the current page (or
// of the open folder's rows) and whether the point is over that slot's icon. Pure
// arithmetic on the grid metrics; points are window pixels of the unscaled scene,
// whose top-left corner is the current page's.
#include "toolkit/scene/geometry.h"
#include "view/grid_metrics.h"

namespace nimbril {

struct DropHit {
  int slot = -1;         // insertion slot; ItemsPerPage after the right half of the last one
  bool on_icon = false;  // the point is over that slot's icon
};

// The first slot whose cell holds the point, or -1.
int HitTestExactSlot(const GridMetrics& m, scene::PointF p);

// The insertion slot on a page: the first column's cells reach out to the left
// edge (to x = 3 on pages after the first, so that a page flip at the edge is not
// a drop), the last column's to monitor_width, a strip above the first row means
// slot 0, and the right part of a cell beside its icon means the next slot. A
// point below every row gives the last slot. -1 only for a grid without slots.
DropHit HitTestDropSlot(const GridMetrics& m, scene::PointF p, bool first_page, int monitor_width);

// The same inside the open folder, whose rows start at content_top; slot_count
// slots are tested, and a point in none of them gives the last.
int HitTestFolderSlot(const GridMetrics& m, scene::PointF p, int content_top, int monitor_width, int slot_count);

}  // namespace nimbril
