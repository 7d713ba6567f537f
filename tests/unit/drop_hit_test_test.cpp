/*
 * Checks how a point becomes a slot number, using metrics computed for one fixed screen size. The
 * drop test resolves points between and outside the cells to a slot and also reports an icon hit,
 * the exact test answers -1 outside the cells, and the folder test counts rows from a given top
 * and stops at the number of children.
 */
#include <gtest/gtest.h>

#include "view/drop_hit_test.h"
#include "view/grid_metrics.h"

namespace nimbril {
namespace {

// The defaults on a 1920 x 1080 monitor: s = 60, cells 90 + 187 wide (step 277)
// and 88 + 35 high (step 123), margins 100 and 110; slot 0's cell spans
// x 70..347 and y 80..203, its icon x 100..160.
GridMetrics Defaults() { return ComputeGridMetrics(GridSettings{}, 1920, 1050); }

TEST(DropHitTest, DropSlotAtTheDefaults) {
  struct Case {
    const char* what;
    float x, y;
    bool first_page;
    int slot;
    bool on_icon;
  };
  const Case cases[] = {
      {"icon of slot 0", 130, 140, true, 0, true},
      {"first column beside the icon stays", 200, 140, true, 0, false},
      {"left edge of the first page", 0, 140, true, 0, false},
      {"x = 3 on a later page", 3, 140, false, 0, false},
      {"x = 1 on a later page is no cell", 1, 140, false, 34, false},
      {"strip above the first row", 900, 20, false, 0, false},
      {"strip ends 3 px before the edge", 1918, 20, true, 34, false},
      {"left of slot 1's icon", 360, 140, true, 1, false},
      {"slot 1's icon", 420, 140, true, 1, true},
      {"right of slot 1's icon: the next slot", 500, 140, true, 2, false},
      {"last column reaches the edge", 1920, 140, true, 7, false},
      {"icon of the last column", 1790, 140, true, 6, true},
      {"second row's icon", 130, 243, true, 7, true},
      {"a shared edge belongs to the upper cell", 130, 203, true, 0, true},
      {"below every row", 960, 1000, true, 34, false},
  };
  const GridMetrics m = Defaults();
  // The table's coordinates are worked out from these two steps, so a change of the defaults stops
  // the test here instead of failing case by case.
  ASSERT_EQ(m.cell_width + m.column_gap, 277);
  ASSERT_EQ(m.cell_height + m.vert_space, 123);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DropHit hit = HitTestDropSlot(m, {c.x, c.y}, c.first_page, 1920);
    EXPECT_EQ(hit.slot, c.slot);
    EXPECT_EQ(hit.on_icon, c.on_icon);
  }
}

TEST(DropHitTest, ExactSlotOrNone) {
  const GridMetrics m = Defaults();
  struct Case {
    float x, y;
    int slot;
  };
  // At (1900, 650) the column is (1900 - 70) / 277 = 6 and the row (650 - 80) / 123 = 4, so the
  // slot is 4 * 7 + 6 = 34. The point (500, 140) stays in slot 1 here, while the drop test above
  // gives 2.
  for (const Case c : {Case{130, 140, 0}, Case{69, 140, -1}, Case{346, 140, 0}, Case{500, 140, 1},
                       Case{1900, 650, 34}, Case{960, 1000, -1}, Case{130, 20, -1}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(HitTestExactSlot(m, {c.x, c.y}), c.slot);
  }
}

TEST(DropHitTest, FolderSlotsStartAtTheContentTop) {
  const GridMetrics m = Defaults();
  // Rows start at F = 500: slot 0's cell spans y 470..593; past x = 145 it is slot 1.
  EXPECT_EQ(HitTestFolderSlot(m, {130, 520}, 500, 1920, 9), 0);
  EXPECT_EQ(HitTestFolderSlot(m, {150, 520}, 500, 1920, 9), 1);
  EXPECT_EQ(HitTestFolderSlot(m, {130, 650}, 500, 1920, 9), 7);
  EXPECT_EQ(HitTestFolderSlot(m, {130, 140}, 500, 1920, 9), 8);  // above the rows: the last
  EXPECT_EQ(HitTestFolderSlot(m, {130, 520}, 500, 1920, 0), -1);
}

TEST(DropHitTest, AGridWithoutSlotsHasNoDropSlot) {
  GridMetrics m = Defaults();
  // The sizes and gaps stay valid, so the slot count alone has to produce the -1.
  m.items_per_page = 0;
  EXPECT_EQ(HitTestDropSlot(m, {130, 140}, true, 1920).slot, -1);
}

}  // namespace
}  // namespace nimbril
