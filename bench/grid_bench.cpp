// Layout pass of the launcher grid over nine full pages, with the stand-in glyph
// source: the cost of a relayout after a size or margin change.
#include <benchmark/benchmark.h>

#include <string>

#include "app/launcher_settings.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "view/launcher_grid.h"

namespace nimbril {
namespace {

void BM_LayoutItems(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string xml = "<shortcuts>";
  for (int i = 0; i < count; ++i) {
    xml += "<item text=\"Item " + std::to_string(i) + "\" path=\"C:\\\\a" + std::to_string(i) +
           ".exe\" page=\"" + std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) +
           "\"/>";
  }
  xml += "</shortcuts>";
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene(clock, nullptr);
  scene.SetGlyphSource(&glyphs);
  LauncherSettings settings;
  ItemsDocument document;
  ItemList items;
  {
    LauncherGrid grid(scene, settings);
    grid.SetClientSize(1920, 1080);
    document.Parse(xml);
    grid.ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, &grid};
    LoadRootItems(context, static_cast<std::size_t>(grid.ItemCapacity()), items);
    for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
    for (auto _ : state) {
      benchmark::DoNotOptimize(grid.LayoutItems(items, document));
    }
    state.counters["items"] = static_cast<double>(items.size());
    ClearItems(items, document);
  }
}
BENCHMARK(BM_LayoutItems)->Arg(315)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbril
