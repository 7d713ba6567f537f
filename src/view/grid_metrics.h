#pragma once
// Sizes of the page grid: cells, gaps, the item layer, and where slot i of a page
// puts its item layer. Pure arithmetic; the form feeds it settings and page size.
namespace nimbril {

struct LauncherSettings;

inline constexpr int kMinIconSize = 32;
inline constexpr int kMaxIconSize = 256;
inline constexpr int kMinIconVertSpace = -100;
inline constexpr int kMaxIconVertSpace = 500;
inline constexpr int kMinColumns = 2;  // the column gap divides by columns - 1
inline constexpr int kMaxColumns = 50;
inline constexpr int kMinRows = 1;
inline constexpr int kMaxRows = 50;
inline constexpr int kStartCaptionHeight = 25;  // before the first measurement

int ClampIconSize(int size);
int ClampIconVertSpace(int space);
// 100, 60 and 72 are the View menu's presets; any other size is the custom one.
bool IsPresetIconSize(int size);

// The grid settings as stored (a hand-edited file can hold anything).
struct GridSettings {
  int icon_size = 60;
  int columns = 7;
  int rows = 5;
  int margin_left = 100;
  int margin_top = 110;
  int vert_space = 35;
};
GridSettings GridSettingsFrom(const LauncherSettings& settings);

struct GridMetrics {
  int page_width = 0;
  int page_height = 0;
  int icon_size = 60;
  int columns = 7;
  int rows = 5;
  int margin_left = 100;
  int margin_top = 110;
  int vert_space = 35;
  int caption_height = kStartCaptionHeight;
  int cell_width = 0;
  int cell_height = 0;
  int usable_width = 0;
  int column_gap = 0;
  int item_layer_height = 0;
  int items_per_page = 0;
};

// Metrics for a page of the given size, each setting limited to what keeps the
// grid working and on screen: icon size and vertical space to their dialog
// limits, columns and rows to at least 2 and 1, margins so that a row of icons
// and the first row fit on the page. The settings themselves are not changed.
GridMetrics ComputeGridMetrics(const GridSettings& settings, int page_width,
                               int page_height, int caption_height = kStartCaptionHeight);

// After measuring the caption font: h is the height of "a" in it.
void ApplyCaptionMeasurement(GridMetrics& metrics, double text_height);

struct SlotPosition {
  float left = 0;
  float top = 0;
};
// Top-left corner of the item layer of slot index on its page.
SlotPosition SlotLayerPosition(const GridMetrics& metrics, int index);

}  // namespace nimbril
