// Usage counting and ordering: one click's count (the main thread's share of
// RecordUse), the usage order of a full launcher, and a relayout in that order.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/launcher_settings.h"
#include "base/text.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "usage/usage_counts.h"
#include "usage/usage_log.h"
#include "usage/usage_order.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"

namespace nimbril {
namespace {

// A fixed moment instead of the clock, so every run records its uses at the same time.
const double kNow = DateSerial(2026, 3, 2, 10);

// Only the folder differs; the file name is the same for every entry, so paths can be told apart
// by the folder alone.
std::wstring AppPath(int i) { return L"C:\\Program Files\\Vendor " + std::to_wstring(i) + L"\\App.exe"; }

// An au.ini of `entries` counted paths, counts spread out so the ranking really sorts.
UsageCounts CountsOf(int entries) {
  std::wstring text = L"[date]\r\nlast=46083\r\n\r\n[apps]\r\n";
  for (int i = 0; i < entries; ++i) {
    // Counts lie between 1 and 97: entry 0 gets 1, entry 1 gets 63, entry 2 gets 28. Any 97
    // entries in a row have different counts, and with 300 entries the ranking also has ties.
    text += AppPath(i) + L"=" + std::to_wstring((i * 7919) % 97 + 1) + L"\r\n";
  }
  // The two leading bytes are the UTF-16 little-endian byte order mark, matching the encoding of
  // the text after it.
  return UsageCounts::Parse("\xFF\xFE" + WideToUtf16LeBytes(text));
}

// Serves the same bytes for any path and drops what is written, so no disk access enters the
// timing and a write never changes a later read.
class DiscardingFiles final : public UsageFileAccess {
 public:
  explicit DiscardingFiles(std::string bytes) : bytes_(std::move(bytes)) {}
  FileState Probe(const std::wstring&) override { return FileState::kPresent; }
  std::optional<std::string> Read(const std::wstring&) override { return bytes_; }
  void Write(const std::wstring&, std::string bytes) override { benchmark::DoNotOptimize(bytes.data()); }

 private:
  std::string bytes_;
};

void BM_RecordUse(benchmark::State& state) {
  DiscardingFiles files(CountsOf(static_cast<int>(state.range(0))).Serialize());
  UsageLog log(files, L"C:\\Data\\au.ini");
  // Loaded before the loop, so that reading and parsing the counts is not measured.
  log.Load();
  int i = 0;
  for (auto _ : state) {
    // Cycles through 300 paths. With the registered argument of 300 all of them are in the loaded
    // file, so each use adds to a known entry; a smaller argument would mix in new ones.
    benchmark::DoNotOptimize(log.RecordUse(AppPath(i++ % 300), kNow));
  }
}
BENCHMARK(BM_RecordUse)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_ReorderByUsage(benchmark::State& state) {
  const int item_count = static_cast<int>(state.range(0));
  // Owns the items that the plain pointers refer to. Growth of this vector moves the owners, not
  // the items, so those pointers stay valid.
  std::vector<std::unique_ptr<TscItemData>> owned;
  std::vector<TscItemData*> items;
  for (int i = 0; i < item_count; ++i) {
    owned.push_back(std::make_unique<TscItemData>());
    // With 315 items and 300 counts the list starts with paths 314 down to 300, which have no
    // count, and ends with path 0.
    owned.back()->SetPath(AppPath(item_count - 1 - i));  // the list in another order than the counts
    items.push_back(owned.back().get());
  }
  const UsageRanking ranking = CountsOf(static_cast<int>(state.range(1))).ReadUsageRanking();
  std::vector<TscItemData*> order;
  for (auto _ : state) {
    // Starts from the unsorted list each time; otherwise every pass after the first would order a
    // list already in order. The copy is part of the measured time.
    order = items;
    ReorderByUsage(order, ranking);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_ReorderByUsage)->Args({315, 300})->Unit(benchmark::kMicrosecond);

// BM_LayoutItems/315 with 300 of the items counted.
void BM_LayoutItemsByUsage(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string xml = "<shortcuts>";
  for (int i = 0; i < count; ++i) {
    // The path has to spell the same text as AppPath, or the ranking would not find the item. Item
    // 314, the last of 315, goes to page 8, index 34.
    xml += "<item text=\"Item " + std::to_string(i) + "\" path=\"C:\\Program Files\\Vendor " +
           std::to_string(i) + "\\App.exe\" page=\"" + std::to_string(i / 35) + "\" index=\"" +
           std::to_string(i % 35) + "\"/>";
  }
  xml += "</shortcuts>";
  const UsageRanking ranking = CountsOf(300).ReadUsageRanking();
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene(clock, nullptr);
  scene.SetGlyphSource(&glyphs);
  LauncherSettings settings;
  ItemsDocument document;
  ItemList items;
  const NoOverlays overlays;
  {
    LauncherGrid grid(scene, settings, overlays);
    grid.SetClientSize(1920, 1080);
    // The grid is given a pointer, so the ranking is declared outside the block and outlives it.
    grid.SetUsageRanking(&ranking);
    document.Parse(xml);
    grid.ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, &grid};
    LoadRootItems(context, static_cast<std::size_t>(grid.ItemCapacity()), items);
    for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
    // Only the layout is timed; parsing, loading and creating the page layers are done by now.
    for (auto _ : state) {
      benchmark::DoNotOptimize(grid.LayoutItems(items, document));
    }
    // Reports the number really loaded, since loading was limited by the grid's capacity.
    state.counters["items"] = static_cast<double>(items.size());
    ClearItems(items, document);
  }
}
BENCHMARK(BM_LayoutItemsByUsage)->Arg(315)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbril
