/*
 * Checks the launcher's layout arithmetic, from the rectangles of the monitors down to the pixel
 * position of a slot. ComputeScreenGeometry picks a monitor and gives the window, the background
 * and the page size; ComputeGridMetrics turns the page size and the settings into limited metrics.
 * ApplyCaptionMeasurement then changes the heights in those metrics once the text height is known,
 * so positions that SlotLayerPosition gave before that are out of date. The tests pass in plain
 * numbers and need no real monitor.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "view/grid_metrics.h"
#include "view/grid_rounding.h"
#include "view/screen_geometry.h"

namespace nimbril {
namespace {

TEST(GridRounding, HalvesGoToTheEvenNeighbour) {
  struct Case { double in; int out; };
  // Ordinary rounding away from zero would give 23 for 22.5 and -1 for -0.5.
  const Case cases[] = {{22.5, 22}, {23.5, 24}, {186.67, 187}, {-0.5, 0}, {-1.5, -2},
                        {2.4999, 2}, {2.5001, 3}, {0.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(GridMetrics, DefaultsOnAFullHdMonitor) {
  ScreenGeometryInput input;
  input.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
  const ScreenGeometry screen = ComputeScreenGeometry(input);
  // 1080 less the 30 pixels kept off the page, so the default input covers the whole monitor and
  // not just its work area of 1040. Fatal, because the numbers below build on it.
  ASSERT_EQ(screen.page_height, 1050);

  const GridMetrics m = ComputeGridMetrics(GridSettings{}, screen.page_width, screen.page_height);
  EXPECT_EQ(m.cell_width, 90);
  EXPECT_EQ(m.usable_width, 1720);
  // Seven columns take six cells and one last icon: (1720 - 6 * 90 - 60) / 6 = 186.67, rounded to
  // 187. Over six gaps the rounding adds 2 pixels, which is why the last icon ends at 1822 and not
  // at 1820.
  EXPECT_EQ(m.column_gap, 187);
  EXPECT_EQ(m.cell_width + m.column_gap, 277);
  EXPECT_EQ(m.items_per_page, 35);
  // Icon of slot 0 starts at the margin; the icon of the seventh column ends at 1822.
  const int s = m.icon_size;
  // The icon starts half its size inside its layer, so the layer of slot 0 starts at 70, left of
  // the margin of 100.
  EXPECT_FLOAT_EQ(SlotLayerPosition(m, 0).left + s / 2.0f, 100.0f);
  EXPECT_FLOAT_EQ(SlotLayerPosition(m, 6).left + s / 2.0f + s, 1822.0f);
  EXPECT_FLOAT_EQ(SlotLayerPosition(m, 0).top + s / 2.0f, 110.0f);
  // Second row: one cell height (60 + 3 + 25) plus the vertical space below.
  EXPECT_FLOAT_EQ(SlotLayerPosition(m, 7).top - SlotLayerPosition(m, 0).top, 88.0f + 35.0f);
}

// A layer on a half pixel draws its icon and caption resampled and blurred: every
// slot lands on whole pixels, whatever the caption height or icon size.
TEST(GridMetrics, SlotsLandOnWholePixels) {
  struct Case { int icon_size; double text_height; };
  // Odd icon sizes are the risky ones, since half of 45 is 22.5, and so are text heights with a
  // fraction.
  const Case cases[] = {{60, 16.25}, {60, 17}, {45, 16.25}, {45, 18.5}, {33, 15}, {101, 17}};
  for (const Case& c : cases) {
    GridSettings settings;
    settings.icon_size = c.icon_size;
    GridMetrics m = ComputeGridMetrics(settings, 1920, 1050);
    ApplyCaptionMeasurement(m, c.text_height);
    // The first two slots, the end of the first row, the start of the second and the last of the
    // 35.
    for (int index : {0, 1, 6, 7, 34}) {
      const SlotPosition p = SlotLayerPosition(m, index);
      EXPECT_FLOAT_EQ(p.left, std::round(p.left)) << c.icon_size << " " << index;
      EXPECT_FLOAT_EQ(p.top, std::round(p.top)) << c.icon_size << " " << c.text_height << " " << index;
    }
  }
}

TEST(GridMetrics, CellWidthRoundsHalfToEven) {
  struct Case { int size; int cell; };
  // The half is rounded before it is added: 45 + 22 (from 22.5) = 67 and 47 + 24 (from 23.5) = 71.
  // Rounding one and a half times the size instead would give 68 and 70.
  const Case cases[] = {{45, 67}, {47, 71}, {60, 90}, {33, 49}, {35, 53}};
  for (const Case& c : cases) {
    GridSettings settings;
    settings.icon_size = c.size;
    EXPECT_EQ(ComputeGridMetrics(settings, 1920, 1050).cell_width, c.cell) << c.size;
  }
}

TEST(GridMetrics, CaptionMeasurementSetsCellAndLayerHeight) {
  GridMetrics m = ComputeGridMetrics(GridSettings{}, 1920, 1050);
  EXPECT_EQ(m.item_layer_height, 120);
  ApplyCaptionMeasurement(m, 16.25);  // 32.5 rounds to 32
  // Twice the text height, rounded to 32, plus 2 pixels.
  EXPECT_EQ(m.caption_height, 34);
  EXPECT_EQ(m.cell_height, 60 + 34 + 3);
  EXPECT_EQ(m.item_layer_height, 132);  // 60 + 30 + 3 + 34 + 5 beats 2s
  ApplyCaptionMeasurement(m, 4);
  // The second measurement replaces the first: a height of 4 gives a caption of 10, and 60 + 30 +
  // 3 + 10 + 5 = 108 falls short of 120.
  EXPECT_EQ(m.item_layer_height, 120);  // 2s is the floor
}

// Values a hand-edited settings file can hold: the grid stays finite, on screen
// and usable, and what cannot break anything is kept.
TEST(GridMetrics, HandEditedValuesAreLimitedWhereUsed) {
  struct Case {
    GridSettings in;
    int icon_size, columns, rows, margin_left, margin_top, vert_space;
  };
  // At least two columns are kept, as the gap is shared out among one fewer than the columns. With
  // icons of 256, six cells of 384 and one icon exceed the page, so no margin is left. A top
  // margin of 9000 ends at 1050 - 60 = 990, where one icon still fits.
  const Case cases[] = {
      {{60, 1, 5, 100, 110, 35}, 60, 2, 5, 100, 110, 35},
      {{60, 0, 5, 100, 110, 35}, 60, 2, 5, 100, 110, 35},
      {{60, 7, -3, 100, 110, 35}, 60, 7, 1, 100, 110, 35},
      {{0, 7, 5, 100, 110, 35}, 32, 7, 5, 100, 110, 35},
      {{100000, 7, 5, 100, 110, 35}, 256, 7, 5, 0, 110, 35},  // seven 256s overfill 1920
      {{60, 7, 5, 5000, 110, 35}, 60, 7, 5, 660, 110, 35},  // (1920 - (6 * 90 + 60)) / 2
      {{60, 7, 5, -400, 110, 35}, 60, 7, 5, 0, 110, 35},
      {{60, 7, 5, 100, 9000, 35}, 60, 7, 5, 100, 990, 35},
      {{60, 7, 5, 100, -20, 35}, 60, 7, 5, 100, 0, 35},
      {{60, 7, 5, 100, 110, -150}, 60, 7, 5, 100, 110, -100},
      {{60, 7, 5, 100, 110, 9999}, 60, 7, 5, 100, 110, 500},
  };
  for (const Case& c : cases) {
    const GridMetrics m = ComputeGridMetrics(c.in, 1920, 1050);
    SCOPED_TRACE(testing::Message() << c.in.icon_size << " " << c.in.columns << " "
                                    << c.in.rows << " " << c.in.margin_left << " "
                                    << c.in.margin_top << " " << c.in.vert_space);
    EXPECT_EQ(m.icon_size, c.icon_size);
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_EQ(m.rows, c.rows);
    EXPECT_EQ(m.margin_left, c.margin_left);
    EXPECT_EQ(m.margin_top, c.margin_top);
    EXPECT_EQ(m.vert_space, c.vert_space);
    // The last column's icon stays on the page.
    const float last_right = SlotLayerPosition(m, m.columns - 1).left + 1.5f * m.icon_size;
    // The 2 pixels allow for the rounded gap, which can push the last column out by up to half a
    // pixel per gap.
    EXPECT_LE(last_right, 1920.0f + 2.0f);
    EXPECT_GE(SlotLayerPosition(m, 0).left + m.icon_size / 2.0f, 0.0f);
  }
}

TEST(GridMetrics, IconSizeAndVertSpaceLimits) {
  EXPECT_EQ(ClampIconSize(300), 256);
  EXPECT_EQ(ClampIconSize(20), 32);
  EXPECT_EQ(ClampIconSize(62), 62);
  EXPECT_EQ(ClampIconVertSpace(-150), -100);
  EXPECT_EQ(ClampIconVertSpace(501), 500);
  EXPECT_TRUE(IsPresetIconSize(72));
  EXPECT_FALSE(IsPresetIconSize(62));
}

TEST(ScreenGeometry, MonitorIndexIsClampedToTheMonitorsThereAre) {
  struct Case { int index; int count; int out; };
  // Without any monitor the result is 0, not the -1 that the last index would come to.
  const Case cases[] = {{-1, 2, 0}, {0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {7, 3, 2}, {3, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampMonitorIndex(c.index, c.count), c.out);
}

// Rectangles by corner and size, as the cases read best.
IntRect Xywh(int left, int top, int width, int height) {
  return IntRect::FromSize(left, top, width, height);
}

TEST(ScreenGeometry, WindowAndBackgroundByMode) {
  // The second monitor does not start at 0, so a result that forgets its offset fails.
  const IntRect mon = Xywh(1920, 0, 1920, 1080);
  const IntRect bottom_bar = Xywh(1920, 0, 1920, 1040);
  const IntRect left_bar = Xywh(1980, 0, 1860, 1080);
  struct Case {
    const char* name;
    IntRect work;
    bool desk, full;
    // The window is in screen coordinates, the background in those of the window. It covers the
    // whole monitor whatever the taskbar takes: with the window at 1980, it starts at 1920 - 1980
    // = -60.
    IntRect window, background;
  };
  // When desk mode and full screen are both set, desk mode wins and the window keeps to the work
  // area.
  const Case cases[] = {
      {"full screen", bottom_bar, false, true, mon, Xywh(0, 0, 1920, 1080)},
      {"desk mode, bar at the left", left_bar, true, true, left_bar, Xywh(-60, 0, 1920, 1080)},
      {"windowed, bar at a side", left_bar, false, false, Xywh(1980, 0, 1860, 1080),
       Xywh(-60, 0, 1920, 1080)},
      {"windowed, bar at the bottom", bottom_bar, false, false, Xywh(1920, 0, 1920, 1040),
       Xywh(0, 0, 1920, 1080)},
      {"windowed, bar at the top", Xywh(1920, 40, 1920, 1040), false, false,
       Xywh(1920, 40, 1920, 1040), Xywh(0, -40, 1920, 1080)},
  };
  for (const Case& c : cases) {
    ScreenGeometryInput input;
    input.monitors = {{Xywh(0, 0, 1920, 1080), Xywh(0, 0, 1920, 1040)}, {mon, c.work}};
    input.in_screen_index = 1;
    input.desk_mode = c.desk;
    input.full_screen = c.full;
    const ScreenGeometry g = ComputeScreenGeometry(input);
    EXPECT_EQ(g.window, c.window) << c.name;
    EXPECT_EQ(g.background, c.background) << c.name;
    EXPECT_EQ(g.page_height, c.window.Height() - 30) << c.name;
    EXPECT_EQ(g.page_width, c.window.Width()) << c.name;
  }
}

TEST(ScreenGeometry, UnqueryableMonitorUsesThePrimaryWorkArea) {
  ScreenGeometryInput input;
  input.primary_work_area = Xywh(0, 0, 1280, 984);
  // No monitor is listed, so index 4 falls back to 0 and the window takes the primary work area;
  // 984 - 30 gives the page height of 954.
  input.in_screen_index = 4;
  const ScreenGeometry g = ComputeScreenGeometry(input);
  EXPECT_EQ(g.monitor_index, 0);
  EXPECT_EQ(g.window, Xywh(0, 0, 1280, 984));
  EXPECT_EQ(g.page_height, 954);
}

}  // namespace
}  // namespace nimbril
