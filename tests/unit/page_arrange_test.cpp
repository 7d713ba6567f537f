/*
 * Checks how PageArranger reorders items by usage and passes surplus items on to later pages. Load
 * builds the items, grid and layers from XML and then creates the arranger; Use records starts and
 * refreshes the ranking; the tests then call the arranger and inspect the outcome. The item list,
 * the XML document and the scene layers must agree after each move, which ExpectStoredSlot
 * verifies. A page holds 35 items, in slots 0 to 34.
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

// A fixed time keeps the usage counts independent of the day the tests run.
const double kNow = DateSerial(2026, 3, 2, 10);

// Stands in for the launcher window: it tells the arranger whether the launcher is showing and
// counts the requests to save.
class CountingHost final : public ArrangeHost {
 public:
  explicit CountingHost(ItemsDocument& document) : document_(document) {}
  bool LauncherShowing() const override { return showing; }
  void SaveItemsIfModified() override {
    ++saves;
    // Requests and real writes are counted apart, since a request for an unmodified document
    // writes nothing. The flag has to be read before MarkSaved clears it.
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

  // Call this before Use or Named, which need the items. The layers have to exist before
  // LayoutItems can place items on them, and MarkSaved comes after the layout so that only the
  // arranger's own changes count as writes.
  void Load(const std::string& body) {
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf("<shortcuts>" + body + "</shortcuts>", &timers_));
    grid_->SetItemList(&items_);
    grid_->SetUsageRanking(&ranking_);
    for (int i = 0; i < grid_->PageCount(); ++i) grid_->CreatePageLayer(i);
    grid_->LayoutItems(items_, document_);
    document_.MarkSaved();
    arranger_ = std::make_unique<PageArranger>(*grid_, items_, document_, settings_, ranking_, host_);
  }
  // Page p filled with n items named <prefix><i>.
  static std::string Page(int page, int n, const std::string& prefix) {
    std::string body;
    for (int i = 0; i < n; ++i) body += Item(page, i, prefix + std::to_string(i));
    return body;
  }
  TscItemData& Named(const std::string& text) {
    for (const auto& entry : items_) {
      if (entry.item->text == std::wstring(text.begin(), text.end())) return *entry.item;
    }
    ADD_FAILURE() << "no item " << text;
    // Keeps the reference valid after a failed lookup; the failure has already been recorded.
    return *items_.item(0);
  }
  void Use(const std::string& text, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(counts_.RecordUse(Named(text).path, kNow));
    // The ranking is assigned in place because the grid holds a pointer to this very object.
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
  // Checks one slot in three places: the item's fields, the attributes in the document, and the
  // parent and position of its layer. While the launcher is hidden, moves take effect at once and
  // this can be called straight away.
  void ExpectStoredSlot(const std::string& text, int page, int index) {
    TscItemData& item = Named(text);
    EXPECT_EQ(item.page, page) << text;
    EXPECT_EQ(item.index, index) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "page", 0), page) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "index", 0), index) << text;
    const ItemScene* objects = SceneOf(item);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->ItemLayer->Parent(), grid_->PageLayer(page)) << text;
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
  // T joins 35 items, making 36. In usage order a5 takes slot 0, T slot 1 and a0 slot 2; from a6
  // on, each item moves up by one, so a33 gets slot 34 and a34 has no room left.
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
  // The timer is fired by hand, so the delayed removal of the page needs no real waiting.
  ManualTimers::Tick(grid_->tmDelPage());
  EXPECT_EQ(grid_->PageCount(), 3);
  // The list stays in slot order.
  EXPECT_EQ(items_.item(0)->text, L"a5");
  EXPECT_EQ(items_.item(1)->text, L"T");
}

TEST_F(PageArrangeTest, AFullNextPageSendsTheOverflowToANewPage) {
  Load(Page(0, 35, "a") + Page(1, 35, "b") + Item(2, 0, "T"));
  Use("T");
  // T pushes a34 out, and page 1 has no room for it. Page 2, though now empty, still keeps its
  // number, so the added page is number 3.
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
  // Only writes are checked: a request to save would be harmless as long as the document is
  // unchanged.
  EXPECT_EQ(host_.writes, 0);
}

TEST_F(PageArrangeTest, AStartOnTheFirstPageSlidesItsItemsIntoUsageOrder) {
  Load(Item(0, 0, "a") + Item(0, 1, "b") + Item(0, 2, "c"));
  // With the launcher showing, the layers are animated, unlike in the tests that leave this false.
  host_.showing = true;
  Use("c", 2);
  Use("b");
  arranger_->ArrangeAfterStart(Named("c"));
  EXPECT_EQ(PageOrder(0), "c,b,a");
  EXPECT_EQ(host_.saves, 1);
  // The layers slide there, and stand in their slots once the slide is over.
  const scene::Node& layer = *SceneOf(Named("a"))->ItemLayer;
  EXPECT_NE(layer.Left(), SlotLayerPosition(grid_->Metrics(), 2).left);
  // The clock is moved past the end of the slide, and the scene only follows when Advance is
  // called.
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
  // T stays on page 1 and merely moves ahead of c. On page 0, b has been used as well but remains
  // behind a, because that page is not touched.
  arranger_->ArrangeAfterSearchStart(Named("T"));
  EXPECT_EQ(PageOrder(0), "a,b");
  EXPECT_EQ(PageOrder(1), "T,c");
  EXPECT_EQ(host_.saves, 1);
}

TEST_F(PageArrangeTest, ArrangePageClosesGapsInIndexOrderWithoutUsage) {
  settings_.AutoArrangeIcons = false;
  Load(Item(0, 3, "a") + Item(0, 7, "b") + Item(0, 9, "c"));
  Use("c");
  // Slots 3, 7 and 9 close up to 0, 1 and 2. The use of c has no effect with these arguments, and
  // the gaps close even though AutoArrangeIcons is off.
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
  // Slot 35 is one past the last, so page 0 now holds 36 items, with b at the end as the one to
  // pass on.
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
  // Each page is sorted by itself: e has more uses than b but does not leave page 1.
  grid_->LayoutItems(items_, document_);
  EXPECT_EQ(PageOrder(0), "c,b,a");
  EXPECT_EQ(PageOrder(1), "e,d");
  settings_.AutoArrangeIconsByUsage = false;
  Use("a", 5);
  grid_->LayoutItems(items_, document_);
  // With the setting off the layout keeps the existing order, so five uses of a change nothing.
  EXPECT_EQ(PageOrder(0), "c,b,a");
}

}  // namespace
}  // namespace nimbril
