#pragma once
// The launcher's page grid on a 1920 x 1080 client area over a scene with a manual
// clock and box glyphs, with its items loaded the way the launcher does at start.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "app/launcher_settings.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "toolkit/timer.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"

namespace nimbril {

// Timers that tick only when the test says so.
class ManualTimers final : public TimerHost {
 public:
  TimerId Register(TXTimer&) noexcept override { return ++next_; }
  void UpdateTimer(TXTimer&) noexcept override {}
  void Unregister(TXTimer&) noexcept override {}

  // What the system would do when the interval ran out.
  static void Tick(TXTimer& timer) {
    if (timer.Enabled() && timer.OnTimer()) timer.OnTimer()(timer);
  }

 private:
  TimerId next_ = 0;
};

// An open folder or a dragged icon, as a test sets them.
class TestOverlays final : public OverlayState {
 public:
  bool FolderOpen() const override { return folder_open; }
  bool DragIconVisible() const override { return drag_icon_visible; }
  bool folder_open = false;
  bool drag_icon_visible = false;
};

class GridFixture : public testing::Test {
 protected:
  GridFixture() : scene_(clock_, nullptr) { scene_.SetGlyphSource(&glyphs_); }
  ~GridFixture() override { ClearItems(items_, document_); }

  // A new grid on the timers, the items file text parsed and its root items loaded;
  // the pages and the layout are the caller's next steps.
  void LoadRootItemsOf(const std::string& xml, TimerHost* timers = DefaultTimerHost()) {
    ASSERT_TRUE(document_.Parse(xml));
    LoadRootItemsFrom(document_, timers);
  }
  // The same for a document the test keeps elsewhere (an items store's).
  void LoadRootItemsFrom(ItemsDocument& document, TimerHost* timers = DefaultTimerHost()) {
    grid_ = std::make_unique<LauncherGrid>(scene_, settings_, overlays_, timers);
    grid_->SetClientSize(1920, 1080);
    grid_->ComputeGridMetrics(document);
    ItemLoadContext context{document, [] { return std::wstring(L"{0}"); }, grid_.get()};
    LoadRootItems(context, static_cast<std::size_t>(grid_->ItemCapacity()), items_);
  }
  // The next steps of the launcher's load: the grid knows the items, every page has
  // its layer, and the items stand in their slots.
  void LayOutPages(ItemsDocument& document) {
    grid_->SetItemList(&items_);
    for (int i = 0; i < grid_->PageCount(); ++i) grid_->CreatePageLayer(i);
    grid_->LayoutItems(items_, document);
  }

  // A top-level item or folder child by its caption; a failure when there is none.
  TscItemData& ItemNamed(const std::wstring& text) {
    for (const auto& e : items_) {
      if (e.item->text == text) return *e.item;
      for (const auto& c : e.item->Children) {
        if (c.item->text == text) return *c.item;
      }
    }
    ADD_FAILURE() << "no item";
    return *items_[0].item;
  }

  static std::string Item(int page, int index, const std::string& text = "x") {
    return "<item text=\"" + text + "\" path=\"C:\\\\" + text + ".exe\" page=\"" +
           std::to_string(page) + "\" index=\"" + std::to_string(index) + "\"/>";
  }

  // Declared before the grid, which unregisters its timers when it goes.
  ManualTimers timers_;
  scene::ManualClock clock_;
  scene::BoxGlyphSource glyphs_;
  scene::Scene scene_;
  LauncherSettings settings_;
  TestOverlays overlays_;
  ItemsDocument document_;
  ItemList items_;
  std::unique_ptr<LauncherGrid> grid_;
};

}  // namespace nimbril
