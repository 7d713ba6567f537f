/*
 * Exercises AnimationGuard's delayed release and the launcher grid's paging: adding and removing
 * pages, sliding between them, moving the search box from parent to parent and numbering folder
 * children. GridPages loads items through the base fixture, lays out the pages and puts the search
 * box on the current one; the tests then drive the grid directly. Time moves only by hand: a
 * ManualTimers timer fires when Tick is called, and a slide progresses when the manual clock is
 * advanced and the scene is given the new time. A test that loads twice clears the items first,
 * because the next Load parses into the same document and builds a new grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/scene.h"
#include "toolkit/timer.h"
#include "view/animation_guard.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"

namespace nimbril {
namespace {

// SetGuard turns the guard on with its timer stopped. ReleaseAfterDelay only starts the 3000 ms
// countdown, and the tick at its end turns the guard off and stops the timer, so the guard
// outlasts the effect by the delay.
TEST(AnimationGuardTimer, TagStaysUntilTheDelayedTickAfterTheEffect) {
  ManualTimers timers;
  AnimationGuard guard(&timers);
  EXPECT_FALSE(guard.Active());
  EXPECT_FALSE(guard.Timer().Enabled());

  guard.SetGuard();
  EXPECT_TRUE(guard.Active());
  ManualTimers::Tick(guard.Timer());  // stopped while the effect runs
  EXPECT_TRUE(guard.Active());

  guard.ReleaseAfterDelay();
  EXPECT_TRUE(guard.Active());
  EXPECT_TRUE(guard.Timer().Enabled());
  EXPECT_EQ(guard.Timer().Interval(), 3000u);

  // A new effect inside the delay takes the countdown back.
  guard.SetGuard();
  EXPECT_FALSE(guard.Timer().Enabled());
  guard.ReleaseAfterDelay();
  ManualTimers::Tick(guard.Timer());
  EXPECT_FALSE(guard.Active());
  EXPECT_FALSE(guard.Timer().Enabled());
}

class GridPages : public GridFixture {
 protected:
  void Load(const std::string& body) {
    // An ASSERT returns only from the function it stands in. The wrapper makes Load return as well
    // when the text does not parse, so LayOutPages does not go on to use a grid that was never
    // made.
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf("<shortcuts>" + body + "</shortcuts>", &timers_));
    LayOutPages(document_);
    // Has to follow LayOutPages: the box becomes a child of the current page's layer, which must
    // exist by then.
    grid_->PlaceSearchBox(true);
  }

  // Takes the whole time in one scene step, so 0.7 carries a page slide past its end at once.
  void RunFrames(double seconds) {
    clock_.Advance(seconds);
    scene_.Advance(clock_.NowSeconds());
  }

  // Goes through all the slots rather than up to PageCount, so a layer left behind by a removed
  // page is still counted.
  int LayerCount() const {
    int n = 0;
    for (int i = 0; i < kPageLayerSlots; ++i) n += grid_->PageLayer(i) ? 1 : 0;
    return n;
  }
};

// Page n starts at n * 1920, one client width per page, so the ninth has its left edge at 15360.
// The tenth AddPage attempt is refused and must leave the count, the layers and the container
// width alone.
TEST_F(GridPages, AddPageStopsAtNine) {
  Load(Item(0, 0));
  for (int expected = 2; expected <= 9; ++expected) {
    EXPECT_TRUE(grid_->AddPage());
    EXPECT_EQ(grid_->PageCount(), expected);
    ASSERT_NE(grid_->PageLayer(expected - 1), nullptr);
    EXPECT_FLOAT_EQ(grid_->PageLayer(expected - 1)->Left(), (expected - 1) * 1920.0f);
    EXPECT_EQ(grid_->pi().PageCount(), expected);
  }
  EXPECT_FALSE(grid_->AddPage());
  EXPECT_EQ(grid_->PageCount(), 9);
  EXPECT_EQ(grid_->PageLayer(9), nullptr);
  // 35 slots a page, so nine pages hold 315 items.
  EXPECT_EQ(grid_->ItemCapacity(), 9 * 35);
  EXPECT_FLOAT_EQ(grid_->PagesContainer().Width(), 9 * 1920.0f);
}

TEST_F(GridPages, OnlyAnEmptyLastPageIsRemoved) {
  struct Case {
    const char* name;
    std::string items;
    int current;
    bool removed;
  };
  const Case cases[] = {
      {"empty last page", Item(0, 0) + Item(1, 0), 0, false},
      {"one page only", Item(0, 0), 0, false},
      {"item past the end is drawn on the last page", Item(0, 0) + Item(30, 0), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The items go before Load parses the next case into the document they came from.
    ClearItems(items_, document_);
    Load(c.items);
    const int before = grid_->PageCount();
    EXPECT_EQ(grid_->RemoveLastPage(), c.removed);
    EXPECT_EQ(grid_->PageCount(), before);
  }
  // An added page holds nothing: it goes again, and its layer with it.
  ClearItems(items_, document_);
  Load(Item(0, 0) + Item(1, 0));
  ASSERT_TRUE(grid_->AddPage());
  EXPECT_TRUE(grid_->RemoveLastPage());
  EXPECT_EQ(grid_->PageCount(), 2);
  EXPECT_EQ(grid_->PageLayer(2), nullptr);
  // The page's depth animation has to go together with its layer.
  EXPECT_EQ(grid_->PageZAnimation(2), nullptr);
  EXPECT_EQ(LayerCount(), 2);
  EXPECT_EQ(grid_->pi().PageCount(), 2);
}

// The search box is a child of the layer being removed, so it has to move to page 1's layer or it
// would be lost with its parent. The container ends at -1920, which brings page 1 to the left edge
// of the client area.
TEST_F(GridPages, RemovingTheCurrentLastPageLeavesItFirstAndKeepsTheSearchBox) {
  Load(Item(0, 0) + Item(1, 0));
  ASSERT_TRUE(grid_->AddPage());
  grid_->GoToPage(2, false);
  ASSERT_EQ(grid_->pnlSbox().Parent(), grid_->PageLayer(2));
  EXPECT_TRUE(grid_->RemoveLastPage());
  EXPECT_EQ(grid_->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(grid_->PagesContainer().Left(), -1920.0f);
  EXPECT_EQ(grid_->pnlSbox().Parent(), grid_->PageLayer(1));
  EXPECT_EQ(grid_->pi().PageIndex(), 2);
}

// Page 1 is empty and could otherwise be removed, as the test above shows for a current last page;
// the open folder alone makes the call fail.
TEST_F(GridPages, AnOpenFolderKeepsTheCurrentLastPage) {
  Load(Item(0, 0));
  ASSERT_TRUE(grid_->AddPage());
  grid_->GoToPage(1, false);
  overlays_.folder_open = true;
  EXPECT_FALSE(grid_->RemoveLastPage());
  EXPECT_EQ(grid_->PageCount(), 2);
  EXPECT_NE(grid_->PageLayer(1), nullptr);
}

TEST_F(GridPages, PagesHoldStillUnderAnOpenFolderOrTheSearchPanel) {
  struct Case {
    const char* name;
    bool folder_open, search_panel, slides;
  };
  const Case cases[] = {
      {"nothing over the pages", false, false, true},
      {"an open folder", true, false, false},
      {"the search results", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearItems(items_, document_);
    Load(Item(0, 0) + Item(1, 0));
    // The overlays belong to the fixture and outlive each case's grid, so the flag is set anew
    // every time instead of carrying over from the case before.
    overlays_.folder_open = c.folder_open;
    grid_->pnlSearch().SetVisible(c.search_panel);
    grid_->NextPage();
    EXPECT_EQ(grid_->CurrentPage(), c.slides ? 1 : 0);
    EXPECT_EQ(grid_->PageSlideRunning(), c.slides);
  }
}

// Four pages are loaded and only 0 and 1 hold items. Stepping back from 3 to 2 starts the 100 ms
// timer, and its single tick removes pages 3 and 2, although 2 is the current one; the grid then
// stands on page 1.
TEST_F(GridPages, GoingBackLetsTheTimerDropEveryEmptyPageAtTheEnd) {
  Load(Item(0, 0) + Item(1, 0));
  ASSERT_TRUE(grid_->AddPage());
  ASSERT_TRUE(grid_->AddPage());
  grid_->GoToPage(3, false);
  EXPECT_FALSE(grid_->tmDelPage().Enabled());
  grid_->GoToPage(2, true);
  ASSERT_TRUE(grid_->tmDelPage().Enabled());
  EXPECT_EQ(grid_->tmDelPage().Interval(), 100u);
  ManualTimers::Tick(grid_->tmDelPage());
  EXPECT_FALSE(grid_->tmDelPage().Enabled());
  EXPECT_EQ(grid_->PageCount(), 2);  // page 1 holds an item
  EXPECT_EQ(grid_->CurrentPage(), 1);
  EXPECT_EQ(LayerCount(), 2);
}

// Same step back from an empty last page as above, but with the drag icon showing the timer is not
// even started, so the page stays.
TEST_F(GridPages, NoPageCleanUpWhileAnIconIsDragged) {
  Load(Item(0, 0));
  ASSERT_TRUE(grid_->AddPage());
  grid_->GoToPage(1, false);
  overlays_.drag_icon_visible = true;
  grid_->GoToPage(0, true);
  EXPECT_FALSE(grid_->tmDelPage().Enabled());
}

// During a slide the box hangs on the root, where the moving pages do not carry it along. When the
// slide ends it joins the target layer at the same offsets: that layer starts at 1920 and the
// container stands at -1920, so the box is at 0 on screen. The guard is on from the start of the
// slide, but its countdown begins only at the end.
TEST_F(GridPages, SlideMovesTheSearchBoxOffThePagesAndBackOnTheTarget) {
  settings_.searchBoxOffsetY = 24;
  Load(Item(0, 0) + Item(1, 0));
  scene::Node& box = grid_->pnlSbox();
  ASSERT_EQ(box.Parent(), grid_->PageLayer(0));
  EXPECT_FLOAT_EQ(box.Left(), 0.0f);
  EXPECT_FLOAT_EQ(box.Top(), 24.0f);
  EXPECT_FLOAT_EQ(box.Width(), 1920.0f);

  grid_->NextPage();
  EXPECT_EQ(box.Parent(), &grid_->RootMain());
  EXPECT_FLOAT_EQ(box.Left(), 0.0f);
  EXPECT_FLOAT_EQ(box.Top(), 24.0f);
  EXPECT_EQ(grid_->RootMain().Children().back().get(), &box);
  EXPECT_TRUE(grid_->Guard().Active());
  EXPECT_FALSE(grid_->Guard().Timer().Enabled());

  RunFrames(0.7);
  EXPECT_EQ(box.Parent(), grid_->PageLayer(1));
  EXPECT_FLOAT_EQ(box.Left(), 0.0f);
  EXPECT_FLOAT_EQ(box.Top(), 24.0f);
  EXPECT_EQ(grid_->PageLayer(1)->Children().back().get(), &box);
  // On screen it sits where it sat during the slide.
  EXPECT_NEAR(box.ScreenBounds().left, 0.0f, 0.5f);
  EXPECT_TRUE(grid_->Guard().Timer().Enabled());
  ManualTimers::Tick(grid_->Guard().Timer());
  EXPECT_FALSE(grid_->Guard().Active());
}

// The parent is chosen during the call, so the panel has to be visible beforehand; with the panel
// hidden the box goes to the root, as in the slide test. Left and Top are relative to the new
// parent.
TEST_F(GridPages, OffThePagesTheBoxJoinsAVisibleResultPanel) {
  Load(Item(0, 0));
  grid_->pnlSearch().SetVisible(true);
  grid_->PlaceSearchBox(false);
  EXPECT_EQ(grid_->pnlSbox().Parent(), &grid_->pnlSearch());
  EXPECT_FLOAT_EQ(grid_->pnlSbox().Left(), 0.0f);
  EXPECT_FLOAT_EQ(grid_->pnlSbox().Top(), 20.0f);
}

// The slide changes the box's parent twice, from the old page to the root and on to the new page.
// Neither move may clear the scene's focus or the typed text.
TEST_F(GridPages, TheTextBoxKeepsTheFocusWhenTheBoxMoves) {
  Load(Item(0, 0) + Item(1, 0));
  host::TkxEdit& edit = grid_->Search().txtSBox();
  scene_.SetFocus(&edit);
  edit.InsertText(L"note");
  grid_->NextPage();
  RunFrames(0.7);
  EXPECT_EQ(scene_.Focused(), &edit);
  EXPECT_EQ(edit.Text(), L"note");
}

TEST_F(GridPages, AReloadKeepsTheSearchBoxAlive) {
  Load(Item(0, 0));
  // A reload frees the items first, then the pages.
  ClearItems(items_, document_);
  // Must hand the box to the root before the layers go, since it is a child of one of them. A new
  // layer has to exist before the box can be placed on a page again.
  grid_->DestroyPageLayers();
  EXPECT_EQ(grid_->pnlSbox().Parent(), &grid_->RootMain());
  grid_->CreatePageLayer(0);
  grid_->LayoutPagesContainer();
  grid_->PlaceSearchBox(true);
  EXPECT_EQ(grid_->pnlSbox().Parent(), grid_->PageLayer(0));
}

// A child without an index sorts as 0, and equal indexes keep their file order: c 5, a 2, b 2, d
// none become d 0, a 1, b 2, c 3.
TEST_F(GridPages, FolderChildrenCloseUpInIndexOrderAndTakeTheGridSizes) {
  settings_.IconSize = 72;
  Load("<item text=\"F\" isFolder=\"true\" folderGUID=\"{F}\" page=\"0\" index=\"0\">"
       "<item text=\"c\" path=\"C:\\\\c.exe\" index=\"5\"/>"
       "<item text=\"a\" path=\"C:\\\\a.exe\" index=\"2\"/>"
       "<item text=\"b\" path=\"C:\\\\b.exe\" index=\"2\"/>"
       "<item text=\"d\" path=\"C:\\\\d.exe\"/></item>");
  ASSERT_EQ(items_.size(), 1u);
  TscItemData& folder = *items_.item(0);
  ASSERT_EQ(folder.Children.size(), 4u);
  const wchar_t* order[] = {L"d", L"a", L"b", L"c"};
  for (std::size_t i = 0; i < 4; ++i) {
    TscItemData& child = *folder.Children.item(i);
    EXPECT_EQ(child.text, order[i]) << i;
    EXPECT_EQ(child.index, static_cast<int>(i));
    // Keys are rebuilt along with the indexes, with page 0 for the children of this folder.
    EXPECT_EQ(folder.Children[i].key, MakeItemKey(0, static_cast<int>(i)));
    ASSERT_NE(child.ItemNode, nullptr);
    // Only changed indexes are written; "d" had index 0 already.
    const std::string_view* stored = child.ItemNode->FindAttribute("index");
    if (i == 0) {
      EXPECT_EQ(stored, nullptr);
    } else {
      // Here b ends on the 2 it already had in the file, while a goes from 2 to 1 and c from 5 to
      // 3.
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(*stored, std::to_string(i));
    }
    const ItemScene* objects = SceneOf(child);
    ASSERT_NE(objects, nullptr);
    // With IconSize 72 the item layer is twice as wide as the icon, 144.
    EXPECT_FLOAT_EQ(objects->ItemLayer->Width(), 144.0f);
    EXPECT_FLOAT_EQ(objects->IconImage->Width(), 72.0f);
    EXPECT_EQ(objects->ItemLayer->Parent(), SceneOf(folder)->FolderLayout);
  }
  EXPECT_FALSE(SceneOf(folder)->FolderLayout->Visible());
  EXPECT_TRUE(document_.modified());
  // Numbered already: a second pass changes nothing.
  EXPECT_FALSE(grid_->LayoutItems(items_, document_));
}

}  // namespace
}  // namespace nimbril
