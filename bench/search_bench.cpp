// Search as the user types: 2,000 items (a tenth of them folder children, some
// with accented, Cyrillic or Chinese names), one query per iteration cycling
// through queries of 1, 2, 4 and 8 characters. Each includes the walk over the
// items, both groups of matches and the sort, as one keystroke does.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "app/launcher_settings.h"
#include "appear_frame_fixture.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "search/search_fold.h"
#include "search/search_index.h"
#include "search/search_match.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"
#include "view/item_scene.h"
#include "view/launcher_control.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"
#include "view/search_click_effect.h"
#include "view/search_menus.h"
#include "view/search_panel.h"
#include "view/item_start.h"

namespace nimbril {
namespace {

// "Studio" stands in the list twice, so names with it come up more often than others.
constexpr const wchar_t* kWords[] = {
    L"Visual", L"Studio", L"Code", L"Notepad", L"Paint", L"Office", L"Word", L"Excel", L"Player",
    L"Media", L"Browser", L"Mail", L"Photo", L"Editor", L"Manager", L"Café", L"Über", L"Tools",
    L"Калькулятор", L"记事本", L"Terminal", L"Studio", L"Reader", L"Viewer", L"Sync", L"Backup",
};

// Gives the same name for the same number, so runs can be compared. The quotient shifts the second
// word after each round of the 26 words. For n = 27 the first index is 1 and the second (1 + 189)
// % 26 = 8, and 27 divides by three, which makes "Studio Player 27".
std::wstring SyntheticName(unsigned n) {
  const unsigned count = std::size(kWords);
  std::wstring name = kWords[n % count];
  name += L' ';
  name += kWords[(n / count + n * 7) % count];
  if (n % 3 == 0) name += L" " + std::to_wstring(n % 100);
  return name;
}

// Counts folder children and plain items, but not the folders themselves. For 2000 there are 40
// folders with 5 children each, then 1800 plain items, so the list holds 1840 entries at the top
// level. A count below 50 gives no folders.
void AddSyntheticItems(ItemList& items, int count) {
  const int folder_children = count / 10;
  const int folders = folder_children / 5;
  int made = 0;
  for (int i = 0; made < count; ++i) {
    auto item = std::make_shared<TscItemData>();
    item->index = i;
    if (i < folders) {
      item->isFolder = true;
      item->text = L"Folder " + std::to_wstring(i);
      for (int c = 0; c < 5; ++c) {
        auto child = std::make_shared<TscItemData>();
        child->text = SyntheticName(static_cast<unsigned>(made));
        child->SetPath(L"C:\\Programs\\child" + std::to_wstring(made) + L".exe");
        // A raw pointer back to the folder, which is itself held by the shared pointer added to
        // the list below.
        child->ParentFolder = item.get();
        item->Children.Append(MakeItemKey(0, c), child);
        ++made;
      }
    } else {
      item->text = SyntheticName(static_cast<unsigned>(made));
      item->SetPath(L"C:\\Programs\\app" + std::to_wstring(made) + L".exe");
      ++made;
    }
    // 35 items to a page: item 72 gets page 2, position 2.
    items.Add(MakeItemKey(i / 35, i % 35), item);
  }
}

void BM_SearchFilter(benchmark::State& state) {
  ItemList items;
  AddSyntheticItems(items, static_cast<int>(state.range(0)));
  search::SearchIndex index;
  // Fills the index before timing, so the first iteration refreshes an index that is already
  // built, like the later ones.
  index.Refresh(items);
  // Folded ahead of the loop, so the cost of folding a query is not part of the figure.
  const std::array<std::u16string, 6> queries = {
      search::FoldForSearch(L"e"),    search::FoldForSearch(L"vs"),
      search::FoldForSearch(L"note"), search::FoldForSearch(L"notpad"),
      search::FoldForSearch(L"studio c"), search::FoldForSearch(L"калк"),
  };
  std::size_t next = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    // Repeated for every query, because the walk over the items belongs to a keystroke's cost.
    index.Refresh(items);
    const auto found = search::MatchCandidates(index.Candidates(), queries[next], true);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
    next = (next + 1) % queries.size();
  }
  state.counters["candidates"] = static_cast<double>(index.Candidates().size());
  // The benchmark library divides the sum by the number of iterations, so this is the mean over
  // the six queries in turn.
  state.counters["hits_per_query"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchFilter)->Arg(2000)->Unit(benchmark::kMicrosecond);



// Lets the panel be built without a real launcher behind it. Exit may not return, so it ends the
// process instead of being empty like the rest.
class BenchLauncher final : public LauncherControl {
 public:
  void ShowLauncher() override {}
  void BeforeShow() override {}
  void HideLauncher() override {}
  void ToggleLauncher() override {}
  void Relayout() override {}
  void RefreshBackground() override {}
  [[noreturn]] void Exit() override { std::abort(); }
};

// A keystroke's frame on the result panel: the entries for every match built
// (only the rows in view and a screen more exist as nodes) and the frame drawn
// through the compositor over the full-screen background. `count` items match.
void BM_SearchPanelFrame(benchmark::State& state) {
  constexpr int count = 200;
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene(clock, nullptr);
  scene.SetGlyphSource(&glyphs);
  LauncherSettings settings;
  NoOverlays overlays;
  ItemsDocument document;
  ItemList items;
  bench::AppearFrameFixture art{1920, 1080};
  NoItemStart start;
  NoSearchClickEffect effect;
  NoSearchMenus menus;
  BenchLauncher launcher;
  {
    // The inner block destroys the compositor, panel and grid, in that order, while the scene,
    // settings, document and items they work on still exist.
    LauncherGrid grid(scene, settings, overlays);
    grid.SetClientSize(1920, 1080);
    // The pictures are moved out of the fixture, which is not asked for them again.
    grid.bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(art.background)));
    grid.bgImg().SetBounds(0, 0, 1920, 1080);
    grid.SetItemPictures({raster::SharedBitmap::Publish(std::move(art.icon)),
                          raster::SharedBitmap::Publish(std::move(art.shadow)), {}});
    std::string xml = "<shortcuts>";
    for (int i = 0; i < count; ++i) {
      // Item 199 lands on page 5 at index 24, so the cap at page 8 is not reached with 200 items.
      xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a" + std::to_string(i) +
             ".exe\" page=\"" + std::to_string(std::min(i / 35, 8)) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
    }
    document.Parse(xml + "</shortcuts>");
    // The metrics come from the parsed document. The page count is read after that, and the items
    // are laid out once their page layers have been created.
    grid.ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, &grid};
    LoadRootItems(context, static_cast<std::size_t>(count), items);
    for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
    grid.LayoutItems(items, document);
    SearchPanel panel(scene, grid, settings, items, {start, effect, menus, launcher});
    scene::SceneCompositor compositor(scene);
    // The first search and its frame stay outside the timing, so the loop measures a panel that
    // already shows results.
    panel.Search(L"app", true);
    compositor.RenderFrame(clock.NowSeconds());
    bool shorter = false;
    for (auto _ : state) {
      // Every item matches both queries: the whole list is built again each time.
      panel.Search(shorter ? L"ap" : L"app", false);
      // Alternating the queries means no search repeats the text of the one before it.
      shorter = !shorter;
      clock.Advance(1.0 / 60);
      benchmark::DoNotOptimize(compositor.RenderFrame(clock.NowSeconds()));
    }
    state.counters["results"] = static_cast<double>(panel.ResultCount());
    // Clears the items while the grid that was handed to the loader is still alive.
    ClearItems(items, document);
  }
}
// Real time again, so that drawing done on other threads counts.
BENCHMARK(BM_SearchPanelFrame)->Name("BM_SearchPanelFrame/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nimbril
