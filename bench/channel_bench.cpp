// Items from outside: 100 paths arriving as one batch of the command channel, each
// placed in the first free slot, then one layout and one save of the items file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/launcher_settings.h"
#include "items/item_edit.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_store.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "view/launcher_grid.h"
#include "view/new_item_slot.h"
#include "view/overlay_state.h"

namespace nimbril {
namespace {

// Times a batch of added paths on a launcher that already holds items. Each iteration rebuilds the
// store, item list and grid with the timer paused, then times the slot search and AddItem for the
// paths, followed by one LayoutItems and one SaveItemsIfModified. DiscardingItemsFile takes the
// place of the disk: reads return the same XML each time, and writes are counted but not kept, so
// every iteration starts from the same items. Teardown is untimed as well, and the items go before
// the grid and the store.
class DiscardingItemsFile final : public ItemsFileAccess {
 public:
  explicit DiscardingItemsFile(std::string bytes) : bytes_(std::move(bytes)) {}
  bool FileExists(const std::wstring&) override { return true; }
  ReadResult ReadFile(const std::wstring&) override { return {bytes_, false}; }
  bool WriteFileAtomic(const std::wstring&, std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    ++writes;
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }
  int writes = 0;

 private:
  std::string bytes_;
};

std::string ItemsXml(int count) {
  std::string xml = "<shortcuts>";
  for (int i = 0; i < count; ++i) {
    // Items fill pages of 35 in order: item 36 gets page 1, index 1, so 100 items leave page 2
    // with 30.
    xml += "<item text=\"Item " + std::to_string(i) + "\" path=\"C:\\Program Files\\Vendor " + std::to_string(i) +
           "\\App.exe\" page=\"" + std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
  }
  return xml + "</shortcuts>";
}

// BM_ChannelBatchAdds/100: 100 adds onto a launcher of 100 items.
void BM_ChannelBatchAdds(benchmark::State& state) {
  const int adds = static_cast<int>(state.range(0));
  const std::string existing = ItemsXml(100);
  std::vector<std::wstring> paths;
  for (int i = 0; i < adds; ++i) paths.push_back(L"C:\\Users\\Me\\Documents\\Report " + std::to_wstring(i) + L".docx");
  scene::ManualClock clock;
  scene::BoxGlyphSource glyphs;
  scene::Scene scene(clock, nullptr);
  scene.SetGlyphSource(&glyphs);
  LauncherSettings settings;
  const NoOverlays overlays;
  const AddItemEnvironment env{nullptr, [](const std::wstring&) { return false; }};
  int writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DiscardingItemsFile file(existing);
    auto store = std::make_unique<ItemsStore>(file, L"items.xml");
    (void)store->Open(nullptr);
    ItemList items;
    auto grid = std::make_unique<LauncherGrid>(scene, settings, overlays);
    grid->SetClientSize(1920, 1080);
    grid->ComputeGridMetrics(store->document());
    ItemLoadContext context{store->document(), [] { return std::wstring(L"{0}"); }, grid.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid->ItemCapacity()), items);
    for (int i = 0; i < grid->PageCount(); ++i) grid->CreatePageLayer(i);
    // Writes made while opening and loading do not count, only those of the timed part.
    file.writes = 0;
    state.ResumeTiming();

    for (const std::wstring& path : paths) {
      // The search is repeated for every path, because the add before it has taken the slot found
      // last.
      const auto slot = SlotForNewItem(items, 0, grid->PageCount(), grid->Metrics().items_per_page);
      // Without a free slot the batch ends early, and the layout and save still run.
      if (!slot) break;
      AddItemRequest request;
      request.path = path;
      request.page = slot->page;
      request.index = slot->index;
      // Holds back the save of each add, leaving it to the one SaveItemsIfModified after the loop.
      request.defer_save = true;
      benchmark::DoNotOptimize(AddItem(*store, context, items, request, env));
    }
    benchmark::DoNotOptimize(grid->LayoutItems(items, store->document()));
    benchmark::DoNotOptimize(store->SaveItemsIfModified());

    state.PauseTiming();
    // The counter is copied out because file ends with this iteration; the value reported is that
    // of the last one.
    writes = file.writes;
    // Needs the store's document, so it runs before the store is released.
    ClearItems(items, store->document());
    grid.reset();
    store.reset();
    state.ResumeTiming();
  }
  state.counters["saves"] = writes;
}
BENCHMARK(BM_ChannelBatchAdds)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbril
