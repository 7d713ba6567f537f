#pragma once
// Where an open folder panel goes: the rows its children fill, the panel's top and
// content height, how far the page scrolls so that the panel fits, and where the
// callout points. Pure arithmetic on the grid metrics, in page pixels.
#include "view/grid_metrics.h"

namespace nimbril {

inline constexpr float kFolderCalloutWidth = 54;
inline constexpr float kFolderCalloutLength = 28;
inline constexpr float kFolderPanelStartHeight = 29;  // the pop-over before it grows
inline constexpr float kFolderPanelExtra = 129;        // below the rows, for the shadow strip

// Rows the children of a folder fill with the grid's columns.
int FolderRowCount(int child_count, int columns);

struct FolderOpenGeometry {
  float folder_top = 0;       // FolderTop: bottom of the folder's caption area
  int caption_block = 0;      // FolderCaptionBlock
  int content_height = 0;     // FolderContentHeight
  int content_top = 0;        // F, before any scrolling
  int panel_top = 0;          // F0, before any scrolling
  int scroll_rows = 0;        // whole rows the page scrolls up
  float scroll_px = 0;        // scroll_rows x (CH + V)
  float lower_rows_shift = 0; // how far the rows below the folder move down
  float callout_left = 0;     // left end of the callout's base, in page pixels
  float arrow_centre_x = 0;   // the folder icon's centre
  float panel_top_px = 0;     // top of fbgImgPl in page pixels
  float panel_height = 0;     // height of fbgImgPl
};

// caption_top and caption_height: the panel caption's top inside the pop-over and
// its measured height.
FolderOpenGeometry ComputeFolderOpenGeometry(const GridMetrics& metrics, int folder_index, int child_count,
                                             float caption_top, float caption_height);

// A folder child's slot inside the folder's layout: the page's columns, rows from
// the layout's top with no top margin.
SlotPosition FolderChildPosition(const GridMetrics& metrics, int index);

}  // namespace nimbril
