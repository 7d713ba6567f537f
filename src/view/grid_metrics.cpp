/*
 * Turns the stored grid settings and a page size into cell sizes, gaps and slot positions.
 * ComputeGridMetrics works with a caption height from its caller; ApplyCaptionMeasurement later
 * replaces that height and recomputes what depends on it. Slot positions taken before the
 * measurement are then out of date and must be computed again.
 */
#include "view/grid_metrics.h"

#include <algorithm>

#include "app/launcher_settings.h"
#include "view/grid_rounding.h"

namespace nimbril {

int ClampIconSize(int size) { return std::clamp(size, kMinIconSize, kMaxIconSize); }

int ClampIconVertSpace(int space) {
  return std::clamp(space, kMinIconVertSpace, kMaxIconVertSpace);
}

bool IsPresetIconSize(int size) { return size == 100 || size == 60 || size == 72; }

GridSettings GridSettingsFrom(const LauncherSettings& s) {
  return {s.IconSize, s.itemCountEveryRow, s.rowCountEveryPage,
          s.pageMarginsLeft, s.pageMarginsTop, s.IconVertSpace};
}

namespace {

// One and a half icons, with halves going to even: 60 gives 90, and 45 gives 22 + 45 = 67.
int CellWidthOf(int s) { return RoundHalfEven(s / 2.0) + s; }

// Widest left margin that still leaves a row of touching icons on the page.
int MaxMarginLeft(int page_width, int s, int columns) {
  // The last cell's spare half icon is not counted: 7 columns of size 60 need 7 * 90 - 30 = 600,
  // so a 1920 page allows a margin of up to 660.
  const int row_width = CellWidthOf(s) * columns - s / 2;
  return std::max(0, (page_width - row_width) / 2);
}

void ComputeHeights(GridMetrics& m) {
  const int s = m.icon_size;
  m.cell_height = s + 3 + m.caption_height;
  // Keep the first row's icon on the page.
  m.margin_top = std::clamp(m.margin_top, 0, std::max(0, m.page_height - s));
}

}  // namespace

GridMetrics ComputeGridMetrics(const GridSettings& settings, int page_width,
                               int page_height, int caption_height) {
  GridMetrics m;
  m.page_width = page_width;
  m.page_height = page_height;
  m.icon_size = ClampIconSize(settings.icon_size);
  m.columns = std::clamp(settings.columns, kMinColumns, kMaxColumns);
  m.rows = std::clamp(settings.rows, kMinRows, kMaxRows);
  m.vert_space = ClampIconVertSpace(settings.vert_space);
  m.caption_height = caption_height;
  const int s = m.icon_size;
  m.margin_left = std::clamp(settings.margin_left, 0, MaxMarginLeft(page_width, s, m.columns));
  m.margin_top = settings.margin_top;
  m.cell_width = CellWidthOf(s);
  m.item_layer_height = 2 * s;
  m.usable_width = page_width - 2 * m.margin_left;
  m.items_per_page = m.columns * m.rows;
  // Example: page 1920, margin 100, 7 columns of size 60 give (1720 - 630 + 30) / 6 = 186.67, so
  // 187. A page too narrow for the row gives a negative gap, and the cells overlap.
  m.column_gap = RoundHalfEven((m.usable_width - m.cell_width * m.columns + s / 2.0) /
                               (m.columns - 1));
  ComputeHeights(m);
  return m;
}

void ApplyCaptionMeasurement(GridMetrics& m, double text_height) {
  const int s = m.icon_size;
  // A text height of 14.2 gives 28 + 2 = 30; with size 60 the layer then grows from 120 to 60 + 30
  // + 3 + 30 + 5 = 128.
  m.caption_height = RoundHalfEven(2 * text_height) + 2;
  m.item_layer_height = RoundHalfEven(std::max<double>(2.0 * s, s + s / 2.0 + 3 + m.caption_height + 5));
  ComputeHeights(m);
}

SlotPosition SlotLayerPosition(const GridMetrics& m, int index) {
  // Slots run row by row: with 7 columns, index 9 is column 2 of row 1.
  const int col = index % m.columns;
  const int row = index / m.columns;
  const float s = static_cast<float>(m.icon_size);
  SlotPosition p;
  // Whole pixels: a layer at a fractional position draws every icon and caption
  // resampled, which blurs them.
  p.left = static_cast<float>(RoundHalfEven(m.margin_left - 2 * s / 4 +
                                            col * static_cast<double>(m.cell_width + m.column_gap)));
  p.top = static_cast<float>(RoundHalfEven(m.margin_top - m.item_layer_height / 4.0 +
                                           row * static_cast<double>(m.cell_height + m.vert_space)));
  return p;
}

}  // namespace nimbril
