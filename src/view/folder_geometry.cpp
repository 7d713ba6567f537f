/*
 * Turns a folder's slot and child count into the position and size of its open panel. The panel's
 * top and content height are found first, because the scroll distance depends on both. The tops
 * are left unscrolled, so the user of the result has to apply scroll_px.
 */
#include "view/folder_geometry.h"

#include <algorithm>

#include "view/grid_rounding.h"

namespace nimbril {

int FolderRowCount(int child_count, int columns) {
  if (child_count <= 0 || columns <= 0) return 0;
  // A partly filled row counts as a whole one: 7 children in 3 columns give 3 rows.
  return child_count / columns + (child_count % columns ? 1 : 0);
}

FolderOpenGeometry ComputeFolderOpenGeometry(const GridMetrics& m, int folder_index, int child_count,
                                             float caption_top, float caption_height) {
  FolderOpenGeometry g;
  const int columns = std::max(1, m.columns);
  const int index = std::max(0, folder_index);
  const int row = index / columns;
  const int col = index % columns;
  const int pitch = m.cell_height + m.vert_space;  // CH + V
  const int s = m.icon_size;
  g.folder_top = static_cast<float>((row + 1) * pitch + m.margin_top - m.vert_space);
  // The gap above the caption is doubled to leave the same gap below it.
  g.caption_block = RoundHalfEven((caption_top - kFolderCalloutLength) * 2.0 + caption_height);
  g.content_height = FolderRowCount(child_count, columns) * pitch + g.caption_block -
                     RoundHalfEven(m.vert_space / 2.0);
  g.content_top = RoundHalfEven(g.folder_top + g.caption_block);
  g.panel_top = RoundHalfEven(g.folder_top);
  // Whole rows up until the panel's bottom is on the page, never past making the
  // folder's row the top row.
  if (g.folder_top + g.content_height > m.page_height) {
    // With pitch 120, top margin 50, vertical space 20, row 2 and content height 274, the bottom
    // is at 664; on a page 600 high, one row up brings it to 544. In row 0 the loop does not run
    // and the min below turns h into 0.
    int h = 1;
    for (; h < row; ++h) {
      const int bottom = (row + 1 - h) * pitch + m.margin_top - m.vert_space + g.content_height;
      if (bottom <= m.page_height) break;
    }
    g.scroll_rows = std::min(h, row);
  }
  g.scroll_px = static_cast<float>(g.scroll_rows * pitch);
  g.lower_rows_shift = static_cast<float>(g.content_height + m.vert_space);
  const double icon_centre = col * static_cast<double>(m.cell_width + m.column_gap) + m.margin_left + s / 2.0;
  // 27 is half of kFolderCalloutWidth.
  g.callout_left = static_cast<float>(icon_centre - 27);
  g.arrow_centre_x = static_cast<float>(icon_centre);
  g.panel_top_px = g.folder_top - static_cast<float>(m.caption_height);
  g.panel_height = static_cast<float>(g.content_height + 2 * m.vert_space) + kFolderPanelExtra;
  return g;
}

SlotPosition FolderChildPosition(const GridMetrics& metrics, int index) {
  GridMetrics no_top = metrics;
  no_top.margin_top = 0;
  return SlotLayerPosition(no_top, index);
}

}  // namespace nimbril
