// What the options dialog asks of the launcher while the user watches: restyling
// every caption (the font dialog's "Apply") and one step of a margin slider, each
// with the frame that follows, over nine full pages with the stand-in glyph source.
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
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"
#include "view/caption_style.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"

namespace nimbril {
namespace {

struct FullPagesBench {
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

  explicit FullPagesBench(int count) {
    scene.SetGlyphSource(&glyphs);
    grid = std::make_unique<LauncherGrid>(scene, settings, overlays);
    grid->SetClientSize(1920, 1080);
    grid->bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(art.background)));
    grid->bgImg().SetBounds(0, 0, 1920, 1080);
    grid->SetItemPictures({raster::SharedBitmap::Publish(std::move(art.icon)),
                           raster::SharedBitmap::Publish(std::move(art.shadow)), {}});
    std::string xml = "<shortcuts>";
    for (int i = 0; i < count; ++i) {
      xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a.exe\" page=\"" +
             std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
    }
    document.Parse(xml + "</shortcuts>");
    grid->ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, grid.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid->ItemCapacity()), items);
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    grid->LayoutItems(items, document);
    compositor.RenderFrame(clock.NowSeconds());
  }
  ~FullPagesBench() { ClearItems(items, document); }

  double NextFrame() {
    clock.Advance(1.0 / 60);
    return compositor.RenderFrame(clock.NowSeconds()).Empty() ? 0.0 : 1.0;
  }
};

// "Apply" in the font dialog: a new size, style, halo and shadow for every caption.
void BM_ApplyCaptionStyle(benchmark::State& state) {
  FullPagesBench b(static_cast<int>(state.range(0)));
  LauncherSettings looks[2];
  looks[1].ShortcutCaptionFontSize = 16;
  looks[1].ShortcutCaptionFontStyle = L"Italic";
  looks[1].ShortcutCaptionFontShadow = true;
  looks[1].ShortcutCaptionFontBorderOpacity = 0.6f;
  int which = 0;
  for (auto _ : state) {
    which = 1 - which;
    ApplyCaptionStyle(b.items, looks[which]);
    benchmark::DoNotOptimize(b.NextFrame());
  }
  state.counters["items"] = static_cast<double>(b.items.size());
}
BENCHMARK(BM_ApplyCaptionStyle)->Arg(315)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the "Horz" margin slider: new metrics, every item re-placed, one frame.
void BM_MarginStep(benchmark::State& state) {
  FullPagesBench b(static_cast<int>(state.range(0)));
  int margin = 100;
  int step = 1;
  for (auto _ : state) {
    margin += step;
    if (margin >= 140 || margin <= 60) step = -step;
    b.settings.pageMarginsLeft = margin;
    b.grid->ComputeGridMetrics(b.document);
    benchmark::DoNotOptimize(b.grid->LayoutItems(b.items, b.document));
    benchmark::DoNotOptimize(b.NextFrame());
  }
  state.counters["items"] = static_cast<double>(b.items.size());
}
BENCHMARK(BM_MarginStep)->Arg(315)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nimbril
