// A frame of the folder panel opening at 1920 x 1080: a full page of 35 items, one a
// folder with nine children, the rows sliding apart, the pop-over growing and the
// rest of the page dimming.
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
#include "view/edit_mode_access.h"
#include "view/folder_drag.h"
#include "view/folder_panel.h"
#include "view/folder_services.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"
#include "view/page_arrange.h"

namespace nimbril {
namespace {

// Loads a page with one folder in its middle slot, opens that folder in a real FolderPanel and
// times frames around 0.15 s into the effect. FolderOpenBench owns the parts, and its
// OpenToTheMiddle brings the panel back to the same moment each time: close, draw, open, advance,
// draw. The benchmark takes four frames from there and then repeats the rewind with the timer
// paused. The panel's outside needs are met by fixed answers: the launcher is showing, waits
// return at once, texts come back untranslated and the backdrop is a generated tile.
class BenchFolderServices final : public FolderServices {
 public:
  bool LauncherShowing() const override { return true; }
  void Wait(std::uint32_t) override {}
  std::wstring Translate(std::wstring_view text) override { return std::wstring(text); }
  raster::SharedBitmap LoadPanelPicture() override {
    raster::Bitmap tile(256, 256);
    // (x ^ y) & 7 gives 0 to 7, and the multiplication copies it into the three colour bytes,
    // which are then combined with the base colour. For x = 5, y = 3 that is 6, so the pixel
    // becomes 0xF046464E. The alpha of 0xF0 keeps the tile slightly see-through, so the page
    // behind it still counts in blending.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) tile.At(x, y) = 0xF0000000u | (((x ^ y) & 7) * 0x00010101u) | 0x00404448u;
    return raster::SharedBitmap::Publish(std::move(tile));
  }
  std::wstring NewFolderGuid() override { return L"{0}"; }
  void RefreshFolderIcon(const TscItemData&) override {}
  void DeleteFolderIcon(const std::wstring&) override {}
};

constexpr int kFolderIndex = 17;  // the middle of the page
constexpr int kChildren = 9;
constexpr double kMidOpenSeconds = 0.15;

std::string FolderPageXml() {
  std::string xml = "<shortcuts>";
  for (int i = 0; i < 35; ++i) {
    // The folder takes the place of the plain item with this index, so the page still has 35
    // entries with indices 0 to 34. Its children are nested elements with their own indices from
    // 0.
    if (i == kFolderIndex) {
      xml += "<item text=\"Folder\" isFolder=\"true\" page=\"0\" index=\"" + std::to_string(i) + "\">";
      for (int c = 0; c < kChildren; ++c) {
        xml += "<item text=\"Child " + std::to_string(c) + "\" path=\"C:\\\\c.exe\" index=\"" + std::to_string(c) +
               "\"/>";
      }
      xml += "</item>";
      continue;
    }
    xml += "<item text=\"Application " + std::to_string(i) + "\" path=\"C:\\\\a.exe\" page=\"0\" index=\"" +
           std::to_string(i) + "\"/>";
  }
  return xml + "</shortcuts>";
}

struct FolderOpenBench {
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene{clock, nullptr};
  LauncherSettings settings;
  LauncherOverlays overlays;
  bench::MemoryItemsFiles files{FolderPageXml()};
  ItemsStore store{files, L"items.xml"};
  ItemList items;
  bench::AppearFrameFixture art{1920, 1080};
  std::unique_ptr<LauncherGrid> grid;
  UsageRanking ranking;
  bench::NoSavesArrangeHost arrange_host;
  // Built in the constructor and not in place, because it takes the document, which is read only
  // once the store is opened there.
  std::unique_ptr<PageArranger> arranger;
  BenchFolderServices services;
  EditModeRelay edit;
  NoDragSession drag;
  std::unique_ptr<FolderPanel> panel;
  scene::SceneCompositor compositor{scene};
  // Points into an item owned by the list, so it is valid only until ClearItems. OpenToTheMiddle
  // dereferences it, so the page XML must contain a folder.
  TscItemData* folder = nullptr;

  FolderOpenBench() {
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
    grid->SetItemList(&items);
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    grid->LayoutItems(items, store.document());
    for (const auto& e : items) {
      SceneOf(*e.item)->ShadowImage->SetVisible(true);
      // The children's shadows are switched on too, so the opening panel has them to draw as well
      // as those on the page.
      for (const auto& c : e.item->Children) SceneOf(*c.item)->ShadowImage->SetVisible(true);
      if (e.item->isFolder) folder = e.item.get();
    }
    arranger = std::make_unique<PageArranger>(*grid, items, store.document(), settings, ranking, arrange_host);
    panel = std::make_unique<FolderPanel>(
        FolderPanelParts{*grid, items, store, settings, *arranger, services, edit, drag});
    // The grid received the overlays before the panel existed, so the panel is plugged in
    // afterwards.
    overlays.SetFolderSource(panel.get());
    compositor.RenderFrame(clock.NowSeconds());
  }
  // The panel refers to the arranger, and both refer to the items, hence this order before the
  // items are cleared.
  ~FolderOpenBench() {
    panel.reset();
    arranger.reset();
    ClearItems(items, store.document());
  }

  // Opens the folder and runs the effect to its middle.
  void OpenToTheMiddle() {
    // Also runs on the first call, when nothing is open yet, so each round starts from a closed
    // panel.
    panel->CloseAtOnce();
    // Draws the closed page before the opening starts, so each round begins from the same picture.
    compositor.RenderFrame(clock.NowSeconds());
    panel->SetFolderOpen(*folder, true);
    // Stops at about 0.117 s after the opening. The four timed frames then fall at about 0.133,
    // 0.150, 0.167 and 0.183 s.
    clock.Advance(kMidOpenSeconds - 2.0 / 60);
    // Takes the big jump in time here, outside the measurement, so the first timed frame differs
    // from the one before by a single 1/60 s like the others.
    compositor.RenderFrame(clock.NowSeconds());
  }
};

// Every frame around the middle of the opening repaints the page: the rows slide and
// dim, the pop-over grows, the children fade in with the backdrop.
void BM_LauncherFolderOpenFrame(benchmark::State& state) {
  FolderOpenBench b;
  b.OpenToTheMiddle();
  int frame = 0;
  for (auto _ : state) {
    b.clock.Advance(1.0 / 60);
    benchmark::DoNotOptimize(b.compositor.RenderFrame(b.clock.NowSeconds()));
    if (++frame == 4) {  // two frames either side of the middle, then again
      // Without the pause, closing, reopening and two extra frames would be counted in every
      // fourth iteration.
      state.PauseTiming();
      frame = 0;
      b.OpenToTheMiddle();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LauncherFolderOpenFrame)
    ->Name("BM_LauncherFolderOpenFrame/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace nimbril
