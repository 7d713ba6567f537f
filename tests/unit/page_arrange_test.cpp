/*
 * Runs PageArranger on a grid, an item list and an XML document, with a hand-driven clock, and
 * checks how items move within and between pages. A test loads items, may record uses to rebuild
 * the ranking, calls the arranger, then compares the item's fields, the document's attributes and
 * the scene layer. Load has to come first, since it creates the arranger. A full page holds 35
 * items, slots 0 to 34, and the grid stops at nine pages.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "toolkit/scene/node.h"
#include "usage/usage_counts.h"
#include "view/grid_metrics.h"
#include "view/item_scene.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

const double kNow = DateSerial(2026, 3, 2, 10);

// Tells the arranger whether the launcher shows and counts its save requests. saves rises on each
// call, writes only if the document was modified; MarkSaved then resets that, so a repeated
// request without changes raises saves alone.
class CountingHost final : public ArrangeHost {
 public:
  explicit CountingHost(ItemsDocument& document) : document_(document) {}
  bool LauncherShowing() const override { return showing; }
  void SaveItemsIfModified() override {
    ++saves;
    if (document_.modified()) ++writes;
    document_.MarkSaved();
  }
  bool showing = false;
  int saves = 0;
  int writes = 0;

 private:
  ItemsDocument& document_;
};

class PageArrangeTest : public GridFixture {
 protected:
  PageArrangeTest() : host_(document_) {}

  void Load(const std::string& body) {
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf("<shortcuts>" + body + "</shortcuts>", &timers_));
    grid_->SetItemList(&items_);
    // Registered by address: Use assigns the new ranking into the same object, so the grid sees it
    // without being told again.
    grid_->SetUsageRanking(&ranking_);
    for (int i = 0; i < grid_->PageCount(); ++i) grid_->CreatePageLayer(i);
    grid_->LayoutItems(items_, document_);
    // Comes after the layout, which may itself change slots, so that writes counts just what the
    // arranger changes.
    document_.MarkSaved();
    arranger_ = std::make_unique<PageArranger>(*grid_, items_, document_, settings_, ranking_, host_);
  }
  // Page p filled with n items named <prefix><i>.
  static std::string Page(int page, int n, const std::string& prefix) {
    std::string body;
    // Name suffix and slot agree at the start: a34 of a 35-item page sits in its last slot.
    for (int i = 0; i < n; ++i) body += Item(page, i, prefix + std::to_string(i));
    return body;
  }
  TscItemData& Named(const std::string& text) {
    for (const auto& entry : items_) {
      if (entry.item->text == std::wstring(text.begin(), text.end())) return *entry.item;
    }
    ADD_FAILURE() << "no item " << text;
    return *items_.item(0);
  }
  void Use(const std::string& text, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(counts_.RecordUse(Named(text).path, kNow));
    ranking_ = counts_.ReadUsageRanking();
  }
  // Captions of the page's items in slot order.
  std::string PageOrder(int page) {
    std::string out;
    for (const TscItemData* item : ItemsOnPage(items_, page)) {
      if (!out.empty()) out += ",";
      out += std::string(item->text.begin(), item->text.end());
    }
    return out;
  }
  void ExpectStoredSlot(const std::string& text, int page, int index) {
    TscItemData& item = Named(text);
    EXPECT_EQ(item.page, page) << text;
    EXPECT_EQ(item.index, index) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "page", 0), page) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "index", 0), index) << text;
    const ItemScene* objects = SceneOf(item);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->ItemLayer->Parent(), grid_->PageLayer(page)) << text;
    // Holds once the layer is at rest. After a move with the launcher showing, the clock and the
    // scene have to be advanced past the slide first.
    const SlotPosition at = SlotLayerPosition(grid_->Metrics(), index);
    EXPECT_FLOAT_EQ(objects->ItemLayer->Left(), at.left) << text;
    EXPECT_FLOAT_EQ(objects->ItemLayer->Top(), at.top) << text;
  }

  UsageCounts counts_;
  UsageRanking ranking_;
  CountingHost host_;
  std::unique_ptr<PageArranger> arranger_;
};

TEST_F(PageArrangeTest, AStartOnPageThreeComesToTheFirstPageAndItsLastItemMovesOn) {
  Load(Page(0, 35, "a") + Page(1, 3, "b") + Item(2, 0, "c0") + Item(3, 0, "T"));
  ASSERT_EQ(grid_->PageCount(), 4);
  Use("a5", 2);
  Use("T");
  // By use, the first page's order becomes a5, T, a0 to a4, then a6 onwards. That puts a33 in slot
  // 34, and a34, now the 36th, has to leave for slot 3 behind b0 to b2.
  arranger_->ArrangeAfterStart(Named("T"));

  EXPECT_EQ(CountItemsOnPage(items_, 0), 35);
  ExpectStoredSlot("a5", 0, 0);
  ExpectStoredSlot("T", 0, 1);
  ExpectStoredSlot("a0", 0, 2);
  ExpectStoredSlot("a33", 0, 34);
  // The first page's last item in the new order goes to the end of page 1.
  EXPECT_EQ(PageOrder(1), "b0,b1,b2,a34");
  ExpectStoredSlot("a34", 1, 3);
  EXPECT_EQ(PageOrder(3), "");
  EXPECT_EQ(host_.saves, 1);
  EXPECT_EQ(host_.writes, 1);
  // The emptied last page goes a moment later.
  EXPECT_TRUE(grid_->tmDelPage().Enabled());
  ManualTimers::Tick(grid_->tmDelPage());
  EXPECT_EQ(grid_->PageCount(), 3);
  // The list stays in slot order.
  EXPECT_EQ(items_.item(0)->text, L"a5");
  EXPECT_EQ(items_.item(1)->text, L"T");
}

TEST_F(PageArrangeTest, AFullNextPageSendsTheOverflowToANewPage) {
  Load(Page(0, 35, "a") + Page(1, 35, "b") + Item(2, 0, "T"));
  Use("T");
  // Page 1 has no free slot, so a34 is sent past it instead of pushing b34 onwards, and the page
  // count goes from 3 to 4.
  arranger_->ArrangeAfterStart(Named("T"));
  ExpectStoredSlot("T", 0, 0);
  EXPECT_EQ(CountItemsOnPage(items_, 1), 35);
  // Page 2 emptied and a page was added after it for a34.
  ASSERT_EQ(grid_->PageCount(), 4);
  ExpectStoredSlot("a34", 3, 0);
  EXPECT_EQ(host_.saves, 1);
}

TEST_F(PageArrangeTest, WithTheSettingOffStartsStillCountButNothingMoves) {
  settings_.AutoArrangeIconsByUsage = false;
  Load(Item(0, 0, "a") + Item(0, 1, "b") + Item(1, 0, "T"));
  Use("T", 3);
  arranger_->ArrangeAfterStart(Named("T"));
  arranger_->ArrangeAfterSearchStart(Named("b"));
  EXPECT_EQ(PageOrder(0), "a,b");
  EXPECT_EQ(PageOrder(1), "T");
  EXPECT_EQ(host_.writes, 0);
}

TEST_F(PageArrangeTest, AStartOnTheFirstPageSlidesItsItemsIntoUsageOrder) {
  Load(Item(0, 0, "a") + Item(0, 1, "b") + Item(0, 2, "c"));
  // With the launcher showing, moves are animated; tests that leave this false expect the layers
  // in their slots at once.
  host_.showing = true;
  Use("c", 2);
  Use("b");
  arranger_->ArrangeAfterStart(Named("c"));
  EXPECT_EQ(PageOrder(0), "c,b,a");
  EXPECT_EQ(host_.saves, 1);
  // The layers slide there, and stand in their slots once the slide is over.
  const scene::Node& layer = *SceneOf(Named("a"))->ItemLayer;
  EXPECT_NE(layer.Left(), SlotLayerPosition(grid_->Metrics(), 2).left);
  clock_.Advance(PageArranger::kMoveSeconds + 0.05);
  scene_.Advance(clock_.NowSeconds());
  clock_.Advance(0.05);
  scene_.Advance(clock_.NowSeconds());
  ExpectStoredSlot("a", 0, 2);
  ExpectStoredSlot("c", 0, 0);
}

TEST_F(PageArrangeTest, ASearchStartArrangesOnlyItsOwnPage) {
  Load(Item(0, 0, "a") + Item(0, 1, "b") + Item(1, 0, "c") + Item(1, 1, "T"));
  Use("T");
  Use("b");
  arranger_->ArrangeAfterSearchStart(Named("T"));
  // b has a use, yet page 0 keeps its order: after a search start, T stays on page 1 and is sorted
  // among its own neighbours.
  EXPECT_EQ(PageOrder(0), "a,b");
  EXPECT_EQ(PageOrder(1), "T,c");
  EXPECT_EQ(host_.saves, 1);
}

TEST_F(PageArrangeTest, ArrangePageClosesGapsInIndexOrderWithoutUsage) {
  settings_.AutoArrangeIcons = false;
  // The gaps must outlive the layout inside Load, otherwise ArrangePage would find nothing to
  // change and the one write counted at the end would not happen.
  Load(Item(0, 3, "a") + Item(0, 7, "b") + Item(0, 9, "c"));
  Use("c");
  arranger_->ArrangePage(0, false, false);
  EXPECT_EQ(PageOrder(0), "a,b,c");
  ExpectStoredSlot("b", 0, 1);
  ExpectStoredSlot("c", 0, 2);
  EXPECT_EQ(host_.saves, 1);
  // Nothing to do saves nothing new.
  arranger_->ArrangePage(0, false, false);
  EXPECT_EQ(host_.writes, 1);
}

TEST_F(PageArrangeTest, PassOverflowWaitsForAnOverfullPageAndAutoArrange) {
  Load(Page(0, 35, "a") + Item(1, 0, "b"));
  arranger_->PassOverflow(0);
  EXPECT_EQ(CountItemsOnPage(items_, 0), 35);
  // Slot 35 is one past the last, so page 0 now holds 36 items. With AutoArrangeIcons off that
  // stands; once it is on, the last item, b, is sent back to page 1.
  arranger_->MoveItemTo(Named("b"), 0, false, 35);
  settings_.AutoArrangeIcons = false;
  arranger_->PassOverflow(0);
  EXPECT_EQ(CountItemsOnPage(items_, 0), 36);
  settings_.AutoArrangeIcons = true;
  arranger_->PassOverflow(0);
  EXPECT_EQ(PageOrder(1), "b");
  ExpectStoredSlot("b", 1, 0);
}

TEST_F(PageArrangeTest, LayoutPutsTheMostUsedFirstOnEachPage) {
  Load(Item(0, 0, "a") + Item(0, 1, "b") + Item(0, 2, "c") + Item(1, 0, "d") + Item(1, 1, "e"));
  Use("c", 3);
  Use("e", 2);
  Use("b");
  grid_->LayoutItems(items_, document_);
  EXPECT_EQ(PageOrder(0), "c,b,a");
  // Each page is sorted by itself: e with two uses does not overtake b, which has one, on page 0.
  EXPECT_EQ(PageOrder(1), "e,d");
  settings_.AutoArrangeIconsByUsage = false;
  Use("a", 5);
  grid_->LayoutItems(items_, document_);
  EXPECT_EQ(PageOrder(0), "c,b,a");
}

TEST_F(PageArrangeTest, InsertIntoPageTakesTheItemOutAndPutsItAtTheSlot) {
  struct Case {
    const char* item;
    int page;
    int slot;
    const char* page0;
    const char* page1;
  };
  // The slot is counted before the item is taken out. Moving a1 to 3 first removes it from slot 1,
  // so the target becomes 2 and the page reads a0,a2,a1. Moving a3 to 1 removes nothing ahead of
  // the target, which stays 1.
  const Case cases[] = {
      {"a1", 0, 3, "a0,a2,a1,a3,a4", "b0,b1"},   // from before the slot: the slot shifts down
      {"a3", 0, 1, "a0,a3,a1,a2,a4", "b0,b1"},   // from after it
      {"a1", 0, 1, "a0,a1,a2,a3,a4", "b0,b1"},   // its own slot
      {"a1", 0, 99, "a0,a2,a3,a4,a1", "b0,b1"},  // past the end: last
      {"a3", 0, -4, "a3,a0,a1,a2,a4", "b0,b1"},  // never a negative index
      {"b0", 0, 2, "a0,a1,b0,a2,a3,a4", "b1"},   // from another page, which closes up
      {"a4", 1, 35, "a0,a1,a2,a3", "b0,b1,a4"},  // onto another page past its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " to " << c.page << "/" << c.slot);
    ClearItems(items_, document_);
    Load(Page(0, 5, "a") + Page(1, 2, "b"));
    host_.showing = true;
    arranger_->InsertIntoPage(Named(c.item), c.page, c.slot);
    EXPECT_EQ(PageOrder(0), c.page0);
    EXPECT_EQ(PageOrder(1), c.page1);
    // The item jumps (its layer is the dragged one), the others slide.
    const scene::Node& layer = *SceneOf(Named(c.item))->ItemLayer;
    const SlotPosition at = SlotLayerPosition(grid_->Metrics(), Named(c.item).index);
    // Checked before the clock moves, so the item must already stand in its slot while its
    // neighbours may still be sliding.
    EXPECT_FLOAT_EQ(layer.Left(), at.left);
    EXPECT_FLOAT_EQ(layer.Top(), at.top);
    clock_.Advance(1);
    scene_.Advance(clock_.NowSeconds());
    for (const auto& entry : items_) {
      const std::string text(entry.item->text.begin(), entry.item->text.end());
      ExpectStoredSlot(text, entry.item->page, entry.item->index);
      EXPECT_GE(entry.item->index, 0);
    }
  }
}

TEST_F(PageArrangeTest, InsertIntoAnEmptyNewPageGivesSlotZero) {
  Load(Page(0, 3, "a"));
  ASSERT_TRUE(grid_->AddPage());
  // Slot 7 of an empty page is limited to 0, and a2 moves up to close the gap left behind.
  arranger_->InsertIntoPage(Named("a1"), 1, 7);
  EXPECT_EQ(PageOrder(0), "a0,a2");
  EXPECT_EQ(PageOrder(1), "a1");
  ExpectStoredSlot("a1", 1, 0);
  ExpectStoredSlot("a2", 0, 1);
  EXPECT_EQ(host_.saves, 1);
}

TEST_F(PageArrangeTest, PassOverflowAddsAPageWhenTheNextIsMissingOrFull) {
  struct Case {
    // -1 means that no second page is left: T alone sits there at first, and the emptied page is
    // removed once T has gone to the first one.
    int next_page_items;
    int page;   // where the overflow goes
    int index;
    int pages;  // page count afterwards
  };
  for (const Case c : {Case{-1, 1, 0, 2}, Case{3, 1, 3, 2}, Case{35, 2, 0, 3}}) {
    SCOPED_TRACE(c.next_page_items);
    ClearItems(items_, document_);
    Load(Page(0, 35, "a") + (c.next_page_items >= 0 ? Page(1, c.next_page_items, "b") : Item(1, 0, "T")) +
         (c.next_page_items >= 0 ? Item(2, 0, "T") : ""));
    grid_->tmDelPage().SetEnabled(false);
    // T joins the full first page as its 36th item, at the front.
    arranger_->InsertIntoPage(Named("T"), 0, 0);
    while (grid_->PageCount() > 1 && IsPageEmpty(items_, grid_->PageCount() - 1)) (void)grid_->RemoveLastPage();
    ASSERT_EQ(CountItemsOnPage(items_, 0), 36);
    // T at the front has pushed a34 to slot 35, so a34 is the one passed on.
    arranger_->PassOverflow(0);
    EXPECT_EQ(CountItemsOnPage(items_, 0), 35);
    ExpectStoredSlot("a34", c.page, c.index);
    EXPECT_EQ(grid_->PageCount(), c.pages);
  }
}

TEST_F(PageArrangeTest, PassOverflowWithNinePagesGoesToAPageWithRoomAndNeverPastTheLast) {
  // Eight full pages and a ninth with 34: one slot free, on the last page.
  std::string body;
  for (int page = 0; page < 8; ++page) body += Page(page, 35, "p" + std::to_string(page) + "_");
  body += Page(8, 34, "p8_");
  // Eight times 35 plus 34 makes 314 items for the 315 slots of nine pages, so after any move
  // there is still room somewhere for an overflowing item.
  Load(body);
  ASSERT_EQ(grid_->PageCount(), 9);
  // The last page's 34th item went to page 3, overfilling it.
  arranger_->InsertIntoPage(Named("p8_33"), 3, 0);
  ASSERT_EQ(CountItemsOnPage(items_, 3), 36);
  arranger_->PassOverflow(3);
  EXPECT_EQ(grid_->PageCount(), 9);
  EXPECT_EQ(CountItemsOnPage(items_, 3), 35);
  // Page 4 is full and no page can be added: the next page with room, the last.
  ExpectStoredSlot("p3_34", 8, 33);
  // An overfull last page wraps round to the first page with room.
  arranger_->InsertIntoPage(Named("p1_0"), 8, 0);
  ASSERT_EQ(CountItemsOnPage(items_, 8), 35);
  arranger_->InsertIntoPage(Named("p2_0"), 8, 0);
  // Page 8 now ends with p3_34 as its 36th item. The search wraps to page 0, which is full, then
  // reaches page 1, which has 34 since p1_0 left. Page 2 has room as well but comes later.
  arranger_->PassOverflow(8);
  EXPECT_EQ(CountItemsOnPage(items_, 8), 35);
  EXPECT_EQ(CountItemsOnPage(items_, 1), 35);
  ExpectStoredSlot("p3_34", 1, 34);
  for (const auto& entry : items_) {
    EXPECT_LT(entry.item->page, 9);
    EXPECT_LT(entry.item->index, 35);
  }
}

}  // namespace
}  // namespace nimbril
