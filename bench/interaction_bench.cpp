// Edit mode on a launcher of nine full pages: the cost of switching it on, and of a
// frame while every icon jiggles with its close box, at 1920 x 1080.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/launcher_settings.h"
#include "appear_frame_fixture.h"
#include "launcher_stand_ins.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_store.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"
#include "usage/usage_counts.h"
#include "view/folder_hooks.h"
#include "view/icon_drag.h"
#include "view/icon_interaction.h"
#include "view/icon_menus.h"
#include "view/interaction_services.h"
#include "view/item_scene.h"
#include "view/item_start.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"
#include "view/page_arrange.h"
#include "view/random_source.h"

namespace nimbril {
namespace {

// Fills nine pages of 35 items, attaches a real IconInteraction to them and measures edit mode in
// two ways. One benchmark leaves the mode on and draws a frame per iteration; the other times only
// the switch and undoes it with the timer paused. Both build their own EditModeBench, whose
// constructor ends with a drawn page in normal mode.
constexpr int kItems = 315;

std::string NinePagesXml() {
  std::string xml = "<shortcuts>";
  for (int i = 0; i < kItems; ++i) {
    // Division gives the page and the remainder the slot: item 100 goes to page 2, index 30, and
    // the last one, 314, to page 8, index 34.
    xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a.exe\" page=\"" +
           std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
  }
  return xml + "</shortcuts>";
}

struct EditModeBench {
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene{clock, nullptr};
  LauncherSettings settings;
  // No dragger or folder panel is built here, so there is no source to plug into an overlay
  // object.
  NoOverlays overlays;
  bench::MemoryItemsFiles files{NinePagesXml()};
  ItemsStore store{files, L"items.xml"};
  ItemList items;
  bench::AppearFrameFixture art{1920, 1080};
  std::unique_ptr<LauncherGrid> grid;
  NoFolderHooks folders;
  NoIconMenus menus;
  NoIconDrag drag;
  NoItemStart starter;
  bench::QuietInteractionServices services;
  SystemRandomSource random;
  UsageRanking ranking;
  bench::NoSavesArrangeHost arrange_host;
  std::unique_ptr<PageArranger> arranger;
  std::unique_ptr<IconInteraction> interaction;
  scene::SceneCompositor compositor{scene};

  EditModeBench() {
    scene.SetGlyphSource(&glyphs);
    (void)store.Open(nullptr);
    grid = std::make_unique<LauncherGrid>(scene, settings, overlays);
    grid->SetClientSize(1920, 1080);
    grid->bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(art.background)));
    grid->bgImg().SetBounds(0, 0, 1920, 1080);
    grid->SetItemPictures({raster::SharedBitmap::Publish(std::move(art.icon)),
                           raster::SharedBitmap::Publish(std::move(art.shadow)), {}});
    grid->ComputeGridMetrics(store.document());
    ItemLoadContext context{store.document(), [] { return std::wstring(L"{0}"); }, grid.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid->ItemCapacity()), items);
    // The layers are created after loading, when the pages can be counted, and before LayoutItems
    // places the items.
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    grid->LayoutItems(items, store.document());
    for (const auto& e : items) SceneOf(*e.item)->ShadowImage->SetVisible(true);
    arranger = std::make_unique<PageArranger>(*grid, items, store.document(), settings, ranking, arrange_host);
    interaction = std::make_unique<IconInteraction>(InteractionParts{
        *grid, items, store, settings, overlays, folders, menus, drag, starter, *arranger, services, random});
    interaction->BindAll();
    compositor.RenderFrame(clock.NowSeconds());
  }
  // The interaction holds a reference to the arranger, so it goes first; both must be gone before
  // the items they refer to are cleared.
  ~EditModeBench() {
    interaction.reset();
    arranger.reset();
    ClearItems(items, store.document());
  }
};

// Every icon of the shown page turns; the close boxes ride along.
void BM_LauncherJiggleFrame(benchmark::State& state) {
  EditModeBench b;
  // Switched on once before the loop, so the cost of switching stays out of the frame time.
  b.interaction->SetEditMode(true);
  for (auto _ : state) {
    b.clock.Advance(1.0 / 60);
    benchmark::DoNotOptimize(b.compositor.RenderFrame(b.clock.NowSeconds()));
  }
}
BENCHMARK(BM_LauncherJiggleFrame)->Name("BM_LauncherJiggleFrame/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

// The long press's own cost: jiggle, close box and its picture on every item.
void BM_SetEditModeOn(benchmark::State& state) {
  EditModeBench b;
  for (auto _ : state) {
    b.interaction->SetEditMode(true);
    state.PauseTiming();
    // The mode has to be off again before the next iteration, or SetEditMode(true) would be timed
    // on items that are already in edit mode.
    b.interaction->SetEditMode(false);
    b.clock.Advance(1);
    // Advances the scene by the second just added without drawing, so animations can move on
    // between two switches at no cost to the result.
    b.scene.Advance(b.clock.NowSeconds());
    state.ResumeTiming();
  }
}
// The argument is a label for the number of items; changing it alone does not change the pages,
// which follow kItems.
BENCHMARK(BM_SetEditModeOn)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nimbril
