// Layout pass of the launcher grid over nine full pages, with the stand-in glyph
// source: the cost of a relayout after a size or margin change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/launcher_settings.h"
#include "appear_frame_fixture.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene_renderer.h"
#include "view/item_scene.h"

namespace nimbril {
namespace {

// Measures the launcher grid in two ways: layout alone, and whole frames of a built scene. Both
// follow the same setup order: client size, document, grid metrics, loading of the root items, one
// layer for each page, then layout. BM_LayoutItems repeats only the last step, while
// LauncherFrameBench goes on to a first rendered frame and hands its scene to the slide and appear
// benchmarks. Those move a manual clock by a sixtieth of a second per iteration, so the animation
// advances equally however long a frame takes to draw.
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
  const NoOverlays overlays;
  {
    // The grid lives in an inner block and is gone before the document, items and scene that it
    // works with.
    LauncherGrid grid(scene, settings, overlays);
    grid.SetClientSize(1920, 1080);
    document.Parse(xml);
    grid.ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, &grid};
    // The capacity comes from the metrics, so ComputeGridMetrics has to run before the load.
    LoadRootItems(context, static_cast<std::size_t>(grid.ItemCapacity()), items);
    for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
    for (auto _ : state) {
      // Nothing changes between iterations, so each pass lays out the same items with the same
      // metrics.
      benchmark::DoNotOptimize(grid.LayoutItems(items, document));
    }
    state.counters["items"] = static_cast<double>(items.size());
    // Runs while both the grid and the document still exist.
    ClearItems(items, document);
  }
}
// 315 items are nine pages of 35.
BENCHMARK(BM_LayoutItems)->Arg(315)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbril

// Frames of the launcher scene this program builds: 2 pages of 35 items with
// shadow, icon and caption over a full-screen background, at 1920 x 1080.

namespace nimbril {
namespace {

// Holds a complete launcher scene for the frame benchmarks. Members are destroyed in reverse
// order, so the compositor and the grid go before the scene, settings and overlays they were
// given.
struct LauncherFrameBench {
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene{clock, nullptr};
  LauncherSettings settings;
  NoOverlays overlays;
  ItemsDocument document;
  ItemList items;
  bench::AppearFrameFixture art{1920, 1080};
  std::unique_ptr<LauncherGrid> grid;
  scene::SceneCompositor compositor{scene};

  LauncherFrameBench() {
    scene.SetGlyphSource(&glyphs);
    grid = std::make_unique<LauncherGrid>(scene, settings, overlays);
    grid->SetClientSize(1920, 1080);
    // The pictures are moved out of art, which must not be used for drawing afterwards.
    grid->bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(art.background)));
    grid->bgImg().SetBounds(0, 0, 1920, 1080);
    grid->SetItemPictures({raster::SharedBitmap::Publish(std::move(art.icon)),
                           raster::SharedBitmap::Publish(std::move(art.shadow)), {}});
    std::string xml = "<shortcuts>";
    // 70 items fill two pages; the last, item 69, lands on page 1 at index 34.
    for (int i = 0; i < 70; ++i) {
      xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a.exe\" page=\"" +
             std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
    }
    document.Parse(xml + "</shortcuts>");
    grid->ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, grid.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid->ItemCapacity()), items);
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    grid->LayoutItems(items, document);
    // Shadows are switched on after the layout, so that the measured frames include them.
    for (const auto& e : items) SceneOf(*e.item)->ShadowImage->SetVisible(true);
    // Draws the first frame here, so its cost stays out of the timed loops.
    compositor.RenderFrame(clock.NowSeconds());
  }
  // The destructor body runs before any member is destroyed, so the items are cleared while the
  // grid and document are alive.
  ~LauncherFrameBench() { ClearItems(items, document); }
};

void BM_LauncherSlideFrame(benchmark::State& state) {
  LauncherFrameBench b;
  int target = 1;
  b.grid->GoToPage(target, true);
  for (auto _ : state) {
    b.clock.Advance(1.0 / 60);
    benchmark::DoNotOptimize(b.compositor.RenderFrame(b.clock.NowSeconds()));
    // A finished slide is followed at once by one back to the other page, so the loop does not go
    // on to time a resting scene.
    if (!b.grid->SlideAnimation().IsRunning()) {
      // Alternates between pages 1 and 0.
      target = 1 - target;
      b.grid->GoToPage(target, true);
    }
  }
}
// Iterations are judged by wall-clock time, which also covers work done on other threads.
BENCHMARK(BM_LauncherSlideFrame)->Name("BM_LauncherSlideFrame/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

// The appear effect moves the current page from depth 70 towards the viewer and
// fades it in: every frame repaints the whole page.
void BM_LauncherAppearFrame(benchmark::State& state) {
  LauncherFrameBench b;
  scene::Node& page = *b.grid->PageLayer(0);
  float z = 70;
  for (auto _ : state) {
    // Steps from 69 down to 1, then starts again at 70, so the depth differs from the frame before
    // each time.
    z = z <= 1 ? 70 : z - 1;
    page.SetZ(z);
    page.SetOpacity(0.5f);
    b.clock.Advance(1.0 / 60);
    benchmark::DoNotOptimize(b.compositor.RenderFrame(b.clock.NowSeconds()));
  }
}
BENCHMARK(BM_LauncherAppearFrame)->Name("BM_LauncherAppearFrame/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nimbril
