// Dragging an icon over a full page at 1920 x 1080: a frame while the page makes
// room (edit mode on, the dragged layer hidden, the insertion point swinging
// between the first and the last slot every 12 frames so that every icon slides),
// and the cost of one LiveReorder step.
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
#include "view/drag_icon_host.h"
#include "view/folder_drag.h"
#include "view/folder_hooks.h"
#include "view/icon_dragger.h"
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

// Loads a page of items from XML in memory through the real loader and grid, starts a drag on the
// first one and times what follows. DragBench owns the parts, and both benchmarks drive it through
// Step, which sets the pointer held by StillDragHost and then calls LiveReorder. The scene runs on
// a manual clock, so how far an animation has got depends on the time a benchmark adds and not on
// how long a frame takes to draw.
constexpr int kPageItems = 35;
// At 1/60 s a frame, 12 frames leave 0.2 s of scene time between two steps.
constexpr int kFramesPerStep = 12;

// The drag window stands still where the benchmark puts the pointer.
class StillDragHost final : public DragIconHost {
 public:
  // The assignment is also the return value: the icon is marked visible and the caller is told
  // true.
  bool ShowDragIcon(raster::SharedBitmap, int, float) override { return visible = true; }
  void FollowPointer() override {}
  void HideDragIcon() override { visible = false; }
  bool DragIconVisible() const override { return visible; }
  scene::PointF PointerInWindow() const override { return pointer; }
  // The same point as PointerInWindow, so the icon's centre has no offset from the pointer.
  scene::PointF DragIconCentre() const override { return pointer; }
  bool visible = false;
  scene::PointF pointer;
};

std::string PageXml() {
  std::string xml = "<shortcuts>";
  for (int i = 0; i < kPageItems; ++i) {
    xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a.exe\" page=\"0\" index=\"" +
           std::to_string(i) + "\"/>";
  }
  return xml + "</shortcuts>";
}

// Members are destroyed in reverse order, so whatever is passed by reference or pointer (clock,
// glyphs, files, items) stands above the part that receives it. Keep that order when adding one.
struct DragBench {
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene{clock, nullptr};
  LauncherSettings settings;
  LauncherOverlays overlays;
  bench::MemoryItemsFiles files{PageXml()};
  ItemsStore store{files, L"items.xml"};
  ItemList items;
  bench::AppearFrameFixture art{1920, 1080};
  std::unique_ptr<LauncherGrid> grid;
  NoFolderHooks folders;
  NoFolderDropTarget folder_drops;
  NoIconMenus menus;
  NoItemStart starter;
  bench::QuietInteractionServices services;
  SystemRandomSource random;
  UsageRanking ranking;
  bench::NoSavesArrangeHost saves;
  StillDragHost host;
  std::unique_ptr<PageArranger> arranger;
  std::unique_ptr<IconDragger> dragger;
  std::unique_ptr<IconInteraction> interaction;
  scene::SceneCompositor compositor{scene};
  // The insertion point swings between these: before the first slot, after the last.
  const scene::PointF first{85, 140};
  const scene::PointF last{960, 1000};
  bool at_first = false;

  DragBench() {
    scene.SetGlyphSource(&glyphs);
    (void)store.Open(nullptr);
    grid = std::make_unique<LauncherGrid>(scene, settings, overlays);
    grid->SetClientSize(1920, 1080);
    // The picture is moved out of art, not copied, so art.background must not be read after this;
    // the same goes for the icon and the shadow below.
    grid->bgImg().SetBitmap(raster::SharedBitmap::Publish(std::move(art.background)));
    grid->bgImg().SetBounds(0, 0, 1920, 1080);
    grid->SetItemPictures({raster::SharedBitmap::Publish(std::move(art.icon)),
                           raster::SharedBitmap::Publish(std::move(art.shadow)), {}});
    grid->ComputeGridMetrics(store.document());
    ItemLoadContext context{store.document(), [] { return std::wstring(L"{0}"); }, grid.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid->ItemCapacity()), items);
    grid->SetItemList(&items);
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    grid->LayoutItems(items, store.document());
    for (const auto& e : items) SceneOf(*e.item)->ShadowImage->SetVisible(true);
    arranger = std::make_unique<PageArranger>(*grid, items, store.document(), settings, ranking, saves);
    // The dragger needs the arranger, and the interaction needs both, which fixes the order of
    // construction.
    dragger = std::make_unique<IconDragger>(
        IconDragParts{*grid, items, settings, *arranger, folder_drops, host, services});
    overlays.SetDragSource(dragger.get());
    interaction = std::make_unique<IconInteraction>(InteractionParts{
        *grid, items, store, settings, overlays, folders, menus, *dragger, starter, *arranger, services, random});
    // Closes the circle between the two: the dragger was built before the interaction existed, so
    // it gets the pointer now. This call passes an object, while the SetEditMode below switches
    // the mode on.
    dragger->SetEditMode(interaction.get());
    interaction->BindAll();
    interaction->SetEditMode(true);
    host.pointer = first;
    dragger->StartDrag(*items.item(0));
    // Draws the first frame during set-up, which keeps it out of the measured time.
    compositor.RenderFrame(clock.NowSeconds());
  }
  // The parts that hold references to the items go first, users before what they use. ClearItems
  // then runs while the grid, the scene and the store are still alive.
  ~DragBench() {
    interaction.reset();
    dragger.reset();
    arranger.reset();
    ClearItems(items, store.document());
  }

  void Step() {
    // Flips before it chooses, so successive calls give first, last, first and so on.
    at_first = !at_first;
    host.pointer = at_first ? first : last;
    dragger->LiveReorder();
  }
};

void BM_LauncherDragFrame(benchmark::State& state) {
  DragBench b;
  int frame = 0;
  for (auto _ : state) {
    // True on frames 0, 12, 24 and so on; the frames between only let the slides run on.
    if (frame++ % kFramesPerStep == 0) b.Step();
    b.clock.Advance(1.0 / 60);
    benchmark::DoNotOptimize(b.compositor.RenderFrame(b.clock.NowSeconds()));
  }
}
BENCHMARK(BM_LauncherDragFrame)->Name("BM_LauncherDragFrame/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

// One tmMoveicon step that moves the insertion point across the page: 34 icons
// start sliding, the dragged one jumps, the item list is kept in order.
void BM_LiveReorderTick(benchmark::State& state) {
  DragBench b;
  for (auto _ : state) {
    b.Step();
    // Off the clock, the scene gets one second to move the slides on before the next step. It is
    // advanced without drawing, so no frame cost enters this figure.
    state.PauseTiming();
    b.clock.Advance(1);
    b.scene.Advance(b.clock.NowSeconds());
    state.ResumeTiming();
  }
}
// The argument only labels the result; the function does not read it, and the page size comes from
// kPageItems in PageXml.
BENCHMARK(BM_LiveReorderTick)->Arg(kPageItems)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbril
