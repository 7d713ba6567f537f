/*
 * Drives the icon dragger through whole drags with a fake drag window, fake folder panel and
 * hand-ticked timers. A test loads items from XML, starts a drag, sets the pointer in the fake
 * host, ticks the dragger's timers and ends the drag with a cause; it then compares item order,
 * scene layers, document attributes and the calls the fakes recorded. Time comes from a manual
 * clock, so a slide has to be settled before its end position is read. Live reordering happens
 * where a test ticks tmMoveicon, not by waiting. The fakes last for the whole test while Load
 * rebuilds the items, arranger and dragger, so recorded calls carry over from one Load to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "usage/usage_counts.h"
#include "view/drag_icon_host.h"
#include "view/drop_hit_test.h"
#include "view/icon_dragger.h"
#include "view/interaction_services.h"
#include "view/item_scene.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

// The drag window as a test sees it: where the pointer is, what was shown.
class FakeDragHost final : public DragIconHost {
 public:
  bool ShowDragIcon(raster::SharedBitmap p, int s, float o) override {
    // A refusal leaves before anything is stored, so picture, size, opacity and the count keep
    // their earlier values.
    if (!can_show) return false;
    picture = std::move(p);
    size = s;
    opacity = o;
    visible = true;
    ++shows;
    return true;
  }
  void FollowPointer() override { ++follows; }
  void HideDragIcon() override { visible = false; }
  bool DragIconVisible() const override { return visible; }
  scene::PointF PointerInWindow() const override { return pointer; }
  // Same point as PointerInWindow, so a test places the pointer and the lifted icon with one
  // assignment.
  scene::PointF DragIconCentre() const override { return pointer; }

  bool can_show = true;
  bool visible = false;
  scene::PointF pointer;
  raster::SharedBitmap picture;
  int size = 0;
  float opacity = 0;
  int shows = 0;
  int follows = 0;
};

// Records what the drag asks of the folder panel; a drop onto an icon "makes" a
// folder by handing back the target.
class FakeFolders final : public FolderDropTarget {
 public:
  TscItemData* OpenFolder() override { return open; }
  FolderDragGeometry OpenFolderGeometry() const override { return geometry; }
  // Records the request and moves nothing: the child keeps its index in the model, which the
  // folder test relies on when it reads child.index after the drop.
  void ReorderFolderChild(TscItemData& child, int slot) override {
    reorders.push_back(child.text + L"@" + std::to_wstring(slot));
  }
  void MoveFolderChildTo(TscItemData& child, int index, bool animated) override {
    moves.push_back(child.text + L"@" + std::to_wstring(index) + (animated ? L" animated" : L""));
  }
  TscItemData* DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new) override {
    // Recorded before the refusal below, so a refused drop still counts as one attempt.
    drops.push_back(dragged.text + L"->" + target.text);
    if (refuse) return nullptr;
    // Has to be worked out before the next line marks the target as a folder; in the other order
    // it would come out false even for a plain icon, and the new folder would not be opened.
    if (made_new) *made_new = !target.isFolder;
    target.isFolder = true;  // the target stands for the folder it went into
    // The folder part shows the dragged item inside the folder.
    if (ItemScene* objects = SceneOf(dragged); objects && objects->ItemLayer) objects->ItemLayer->SetVisible(true);
    return &target;
  }
  void OpenNewFolder(TscItemData& folder) override { opened.push_back(folder.text); }
  void StartDragOutWatch() override { ++drag_out_watches; }
  void StopDragOutWatch() override {}
  void ScheduleSingleChildDissolve() override { ++dissolves; }

  TscItemData* open = nullptr;
  FolderDragGeometry geometry;
  std::vector<std::wstring> reorders;
  std::vector<std::wstring> moves;
  int drag_out_watches = 0;
  bool refuse = false;
  std::vector<std::wstring> drops;
  std::vector<std::wstring> opened;
  int dissolves = 0;
};

class Services final : public InteractionServices {
 public:
  Services(scene::ManualClock& clock, scene::Scene& scene) : clock_(clock), scene_(scene) {}
  bool LauncherShowing() const override { return showing; }
  bool EffectRunning() const override { return false; }
  bool DeskMode() const override { return false; }
  void HideLauncher() override {}
  bool Confirm(const std::wstring&) override { return true; }
  std::wstring Translate(std::wstring_view t) override { return std::wstring(t); }
  // Turns a blocking wait into a jump of the manual clock, then runs the scene up to that time.
  // Wait(200) moves both by 0.2 s and returns at once.
  void Wait(std::uint32_t ms) override {
    clock_.Advance(ms / 1000.0);
    scene_.Advance(clock_.NowSeconds());
  }
  raster::SharedBitmap LoadCloseBoxPicture() override { return {}; }
  void RetireItemIcon(const TscItemData&) override {}
  void SaveDisableIconDragMove(bool) override {}
  bool showing = true;

 private:
  scene::ManualClock& clock_;
  scene::Scene& scene_;
};

class Saves final : public ArrangeHost {
 public:
  bool LauncherShowing() const override { return true; }
  void SaveItemsIfModified() override {}
};

class EditModeFlag final : public EditModeAccess {
 public:
  bool EditMode() const override { return on; }
  void SetEditMode(bool value) override { on = value; }
  void ApplyItemEditMode(TscItemData& item, bool) override { applied.push_back(item.text); }
  bool on = false;
  std::vector<std::wstring> applied;
};

// Builds a real PageArranger and IconDragger on the grid fixture, with fakes for the window,
// folders and services around them. services_ takes the clock and scene of the base class, which
// exist before it is constructed.
class IconDraggerTest : public GridFixture {
 protected:
  IconDraggerTest() : services_(clock_, scene_) {}
  ~IconDraggerTest() override {
    // The dragger was handed the arranger, so it goes first.
    dragger_.reset();
    arranger_.reset();
  }

  // Can be called repeatedly in one test. The old dragger and arranger go before the items they
  // work on are cleared, and the new ones are made after the pages are laid out.
  void Load(const std::string& body) {
    dragger_.reset();
    arranger_.reset();
    ClearItems(items_, document_);
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf("<shortcuts>" + body + "</shortcuts>", &timers_));
    LayOutPages(document_);
    arranger_ = std::make_unique<PageArranger>(*grid_, items_, document_, settings_, ranking_, saves_);
    dragger_ = std::make_unique<IconDragger>(
        IconDragParts{*grid_, items_, settings_, *arranger_, folders_, host_, services_}, &timers_);
    dragger_->SetEditMode(&edit_);
    scene_.Advance(clock_.NowSeconds());
  }
  // Fills slots 0 to n-1 of one page: Page(0, 3, "a") gives a0, a1 and a2 in slots 0, 1 and 2.
  static std::string Page(int page, int n, const std::string& prefix) {
    std::string body;
    for (int i = 0; i < n; ++i) body += Item(page, i, prefix + std::to_string(i));
    return body;
  }
  // Looks through top-level items, not folder children, and widens the name character by
  // character, so names must be plain ASCII. An unknown name is reported as a failure, and the
  // first item is returned so that the caller still has a reference to work with.
  TscItemData& Named(const std::string& text) {
    for (const auto& entry : items_) {
      if (entry.item->text == std::wstring(text.begin(), text.end())) return *entry.item;
    }
    ADD_FAILURE() << "no item " << text;
    return *items_.item(0);
  }
  std::string PageOrder(int page) {
    std::string out;
    for (const TscItemData* item : ItemsOnPage(items_, page)) {
      if (!out.empty()) out += ",";
      out += std::string(item->text.begin(), item->text.end());
    }
    return out;
  }
  scene::Node& LayerOf(const std::string& text) { return *SceneOf(Named(text))->ItemLayer; }
  // The centre of slot i's icon on the current page, in window coordinates.
  scene::PointF IconCentre(int slot) const {
    const GridMetrics& m = grid_->Metrics();
    // The column is the remainder and the row the quotient of the slot by the column count; with 7
    // columns, slot 9 would be column 2, row 1. Half the icon size is added to the cell's corner,
    // so this is the middle of the icon and not of the cell.
    return {static_cast<float>(m.margin_left + (slot % m.columns) * (m.cell_width + m.column_gap) + m.icon_size / 2),
            static_cast<float>(m.margin_top + (slot / m.columns) * (m.cell_height + m.vert_space) + m.icon_size / 2)};
  }
  // Right of slot i's icon, in its cell: the insertion point after it.
  scene::PointF GapAfter(int slot) const {
    const scene::PointF c = IconCentre(slot);
    // A whole icon size from the centre ends half an icon beyond the icon's right edge.
    return {c.x + grid_->Metrics().icon_size, c.y};
  }
  // Moves time on relative to now. Slides started by a drop or a page turn need this before their
  // end positions can be compared.
  void Settle(double seconds = 1) {
    clock_.Advance(seconds);
    scene_.Advance(clock_.NowSeconds());
  }
  // Starts the drag with the pointer still where it was, then moves it and ticks tmDrag once. That
  // tick arms the reorder or page timer but does not run it; a test that wants the move itself
  // ticks that timer too.
  void Drag(const std::string& text, scene::PointF to) {
    dragger_->StartDrag(Named(text));
    host_.pointer = to;
    ManualTimers::Tick(dragger_->tmDrag());
  }
  // A finished drop must agree in three places: the item's page and index, the layer's parent and
  // position, and the attributes in the document. Settling comes first because the layer may still
  // be sliding.
  void ExpectRestingInSlot(const std::string& text) {
    Settle();
    const scene::Node& layer = LayerOf(text);
    const TscItemData& item = Named(text);
    EXPECT_TRUE(layer.Visible()) << text;
    EXPECT_FLOAT_EQ(layer.Opacity(), 1.0f) << text;
    EXPECT_EQ(layer.Parent(), grid_->PageLayer(item.page)) << text;
    const SlotPosition at = SlotLayerPosition(grid_->Metrics(), item.index);
    EXPECT_FLOAT_EQ(layer.Left(), at.left) << text;
    EXPECT_FLOAT_EQ(layer.Top(), at.top) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "index", 0), item.index) << text;
    EXPECT_EQ(document_.ReadAttrInt(item.ItemNode, "page", 0), item.page) << text;
  }

  Services services_;
  FakeDragHost host_;
  FakeFolders folders_;
  EditModeFlag edit_;
  Saves saves_;
  UsageRanking ranking_;
  std::unique_ptr<PageArranger> arranger_;
  std::unique_ptr<IconDragger> dragger_;
};

TEST_F(IconDraggerTest, StartDragLiftsASnapshotOffAndHidesTheLayer) {
  Load(Page(0, 3, "a"));
  scene::Node& layer = LayerOf("a1");
  layer.SetOpacity(0.8f);  // the press dims it
  dragger_->StartDrag(Named("a1"));
  EXPECT_FALSE(layer.Visible());
  EXPECT_TRUE(dragger_->DragIconVisible());
  EXPECT_EQ(dragger_->DraggedItem(), &Named("a1"));
  EXPECT_TRUE(dragger_->tmDrag().Enabled());
  EXPECT_EQ(dragger_->tmDrag().Interval(), 10u);
  EXPECT_FLOAT_EQ(host_.opacity, 0.7f);
  const float side = std::max(layer.Width(), layer.Height());
  // The window is a tenth larger than the longer side of the layer, rounded: a side of 100 gives
  // 110.
  EXPECT_EQ(host_.size, static_cast<int>(std::lround(1.1 * side)));
  ASSERT_TRUE(host_.picture);
  const raster::Bitmap& picture = *host_.picture;
  EXPECT_EQ(picture.Width(), picture.Height());
  // The caption is in the picture; the layer keeps the press's dimming.
  int drawn = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    // Counts fully opaque pixels. A snapshot taken at the layer's 0.8 opacity would reach an alpha
    // of about 204 at most, so a single 255 proves that the dimming was left out of the picture.
    for (int x = 0; x < picture.Width(); ++x) drawn += raster::AlphaOf(picture.At(x, y)) == 255 ? 1 : 0;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_FLOAT_EQ(layer.Opacity(), 0.8f);
}

TEST_F(IconDraggerTest, NoDragWindowMeansNoDragAndTheIconStays) {
  Load(Page(0, 3, "a"));
  // The host's refusal has to be known before the layer is hidden; otherwise the icon would vanish
  // with no drag icon in its place.
  host_.can_show = false;
  dragger_->StartDrag(Named("a1"));
  EXPECT_TRUE(LayerOf("a1").Visible());
  EXPECT_EQ(dragger_->DraggedItem(), nullptr);
  EXPECT_FALSE(dragger_->tmDrag().Enabled());
}

TEST_F(IconDraggerTest, TheDragTimerFollowsThePointerAndStartsLiveReorder) {
  Load(Page(0, 3, "a"));
  // The gap lies well inside the page, so the tick inside Drag arms the reorder timer and leaves
  // the page timer off.
  Drag("a0", GapAfter(1));
  EXPECT_EQ(host_.follows, 1);
  EXPECT_TRUE(dragger_->tmMoveicon().Enabled());
  EXPECT_EQ(dragger_->tmMoveicon().Interval(), 200u);
  EXPECT_FALSE(dragger_->tmDragPage().Enabled());
  // The window went away: every drag timer stops.
  host_.visible = false;
  // The tick itself finds the window gone, so no EndDrag is needed to stop the timers.
  ManualTimers::Tick(dragger_->tmDrag());
  EXPECT_FALSE(dragger_->tmDrag().Enabled());
  EXPECT_FALSE(dragger_->tmMoveicon().Enabled());
}

TEST_F(IconDraggerTest, LiveReorderMakesRoomInGapsButHoldsStillOverAnIcon) {
  Load(Page(0, 5, "a"));
  Drag("a0", GapAfter(2));
  // The gap is counted with a0 still in slot 0. After slot 2 means after a2, and once a0 has left
  // its place the two items before it move up.
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(PageOrder(0), "a1,a2,a0,a3,a4");
  // Over a3's icon: a possible folder target, nothing moves.
  host_.pointer = IconCentre(3);
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(PageOrder(0), "a1,a2,a0,a3,a4");
  // Below every row: last.
  host_.pointer = {960, 1000};
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(PageOrder(0), "a1,a2,a3,a4,a0");
  // With free placement nothing shuffles while dragging.
  settings_.AutoArrangeIcons = false;
  host_.pointer = GapAfter(1);
  // If this tick did reorder, a0 would go behind a2 and the order would be a1,a2,a0,a3,a4.
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(PageOrder(0), "a1,a2,a3,a4,a0");
}

TEST_F(IconDraggerTest, AFolderDraggedReordersFastAndEvenOverIcons) {
  Load(Page(0, 3, "a") + "<item text=\"F\" isFolder=\"1\" page=\"0\" index=\"3\"/>");
  ASSERT_TRUE(Named("F").isFolder);
  // The same pointer position would hold a plain item still; a folder takes slot 1 and pushes a1
  // and a2 on.
  Drag("F", IconCentre(1));
  EXPECT_EQ(dragger_->tmMoveicon().Interval(), 10u);
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(PageOrder(0), "a0,F,a1,a2");
}

TEST_F(IconDraggerTest, ReleaseOnAnotherIconMakesAFolderAndAGapNever) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder);
    // The fake folder panel is shared by both passes, so the first pass's drop would still be
    // listed in the second.
    folders_.drops.clear();
    folders_.opened.clear();
    Load(Page(0, 4, "a"));
    Drag("a0", folder ? IconCentre(2) : GapAfter(2));
    // Over the icon this tick must change nothing, so a2 is still in slot 2 at the release. In the
    // gap it moves a0 between a2 and a3 before the drop.
    ManualTimers::Tick(dragger_->tmMoveicon());
    dragger_->EndDrag(DragEndCause::Release);
    EXPECT_FALSE(host_.visible);
    EXPECT_EQ(dragger_->DraggedItem(), nullptr);
    if (folder) {
      ASSERT_EQ(folders_.drops.size(), 1u);
      EXPECT_EQ(folders_.drops[0], L"a0->a2");
      EXPECT_EQ(folders_.opened, std::vector<std::wstring>{L"a2"});
      EXPECT_TRUE(LayerOf("a0").Visible());
    } else {
      EXPECT_TRUE(folders_.drops.empty());
      EXPECT_EQ(PageOrder(0), "a1,a2,a0,a3");
      ExpectRestingInSlot("a0");
      // This counter is not cleared between the passes, so a total of 1 also shows that the pass
      // that made a folder scheduled no dissolve.
      EXPECT_EQ(folders_.dissolves, 1);
    }
  }
}

TEST_F(IconDraggerTest, AnExistingFolderTargetIsFilledNotOpened) {
  Load(Page(0, 2, "a") + "<item text=\"F\" isFolder=\"1\" page=\"0\" index=\"2\"/>");
  Drag("a0", IconCentre(2));
  // The fake reports made_new as false because F was a folder already, and that keeps the panel
  // closed.
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_EQ(folders_.drops, std::vector<std::wstring>{L"a0->F"});
  EXPECT_TRUE(folders_.opened.empty());
}

TEST_F(IconDraggerTest, AFailedFolderMakingFallsThroughToAnOrdinaryDrop) {
  Load(Page(0, 3, "a"));
  folders_.refuse = true;
  Drag("a0", IconCentre(2));
  // The fake returns null for the drop. The dragger then has to place a0 itself, as if it had not
  // been over an icon, and show its layer again.
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_EQ(folders_.drops.size(), 1u);
  EXPECT_EQ(CountItemsOnPage(items_, 0), 3);
  ExpectRestingInSlot("a0");
  ExpectRestingInSlot("a2");
}

TEST_F(IconDraggerTest, ForcedDropsOverAnIconNeverMakeAFolderAndLandInTheLiveSlot) {
  for (const DragEndCause cause : {DragEndCause::Hide, DragEndCause::BackgroundPress, DragEndCause::CaptureLost}) {
    SCOPED_TRACE(static_cast<int>(cause));
    Load(Page(0, 4, "a"));
    Drag("a0", GapAfter(1));
    ManualTimers::Tick(dragger_->tmMoveicon());
    ASSERT_EQ(PageOrder(0), "a1,a0,a2,a3");
    // The pointer moves onto a3 without another tick. A plain release here would try to make a
    // folder; a forced drop ignores the pointer and keeps slot 1, which the last tick gave a0.
    host_.pointer = IconCentre(3);
    // While hiding, the services report the launcher as no longer showing, so the drop has to
    // finish under that condition too.
    services_.showing = cause != DragEndCause::Hide;
    dragger_->EndDrag(cause);
    services_.showing = true;
    EXPECT_TRUE(folders_.drops.empty());
    EXPECT_FALSE(host_.visible);
    EXPECT_EQ(PageOrder(0), "a1,a0,a2,a3");
    ExpectRestingInSlot("a0");
    EXPECT_EQ(items_.size(), 4u);
  }
}

TEST_F(IconDraggerTest, FreePlacementTakesAnEmptySlotAndGoesHomeFromAnOccupiedOne) {
  struct Case {
    int slot;
    bool on_icon;
    DragEndCause cause;
    int index;  // where a1 ends
  };
  const Case cases[] = {
      {5, false, DragEndCause::Release, 5},        // an empty slot
      {2, false, DragEndCause::Release, 1},        // beside another item's icon
      {34, false, DragEndCause::Release, 34},      // the last slot, even past it
      {5, false, DragEndCause::Hide, 1},           // a forced drop: its own slot
  };
  for (const Case c : cases) {
    SCOPED_TRACE(c.slot);
    Load(Item(0, 0, "a0") + Item(0, 1, "a1") + Item(0, 2, "a2"));
    // Set after Load, so the items are laid out first, and put back on before the next pass loads.
    settings_.AutoArrangeIcons = false;
    const scene::PointF p = c.slot == 34 ? scene::PointF{1960, 650} : IconCentre(c.slot);
    // 45 px left of the icon's centre is beside the icon yet still belongs to its slot, so the
    // drop is about placement and not about making a folder. For slot 34 the shift brings the
    // pointer from 1960 to 1915.
    Drag("a1", c.on_icon ? p : scene::PointF{p.x - 45, p.y});
    dragger_->EndDrag(c.cause);
    settings_.AutoArrangeIcons = true;
    EXPECT_EQ(Named("a1").index, c.index);
    ExpectRestingInSlot("a1");
    // An occupied slot is never taken over: a2 stays in slot 2 in all four cases.
    EXPECT_EQ(Named("a2").index, 2);
  }
}

TEST_F(IconDraggerTest, AtTheLeftEdgeThePagesTurnBackToTheFirst) {
  Load(Item(0, 0, "a") + Item(1, 0, "b") + Item(2, 0, "c"));
  grid_->GoToPage(2, false);
  Drag("c", {4, 500});
  int ticks = 0;
  // Each round turns one page, from 2 to 1 to 0, so two rounds are enough. The limit of ten makes
  // a page that does not turn fail the test instead of hanging it.
  while (ticks < 10) {
    ManualTimers::Tick(dragger_->tmDrag());
    ASSERT_TRUE(dragger_->tmDragPage().Enabled());
    ManualTimers::Tick(dragger_->tmDragPage());
    Settle();
    ++ticks;
    if (grid_->CurrentPage() == 0) break;
  }
  EXPECT_EQ(grid_->CurrentPage(), 0);
  EXPECT_EQ(ticks, 2);
  ManualTimers::Tick(dragger_->tmDrag());
  // Page 0 is the end: a further tick at the left edge neither wraps round nor adds a page.
  ManualTimers::Tick(dragger_->tmDragPage());
  EXPECT_EQ(grid_->CurrentPage(), 0);
  // Dropped on the first page: the last page, now empty, goes; the page before stays.
  host_.pointer = GapAfter(1);
  // The item joins the page on view with this tick; slot 1 is free there, so c lands behind a.
  ManualTimers::Tick(dragger_->tmMoveicon());
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_EQ(PageOrder(0), "a,c");
  ManualTimers::Tick(grid_->tmDelPage());
  EXPECT_EQ(grid_->PageCount(), 2);
  ExpectRestingInSlot("c");
}

TEST_F(IconDraggerTest, AtTheRightEdgeOfTheLastPageANewPageOnlyWhenTheItemIsNotAlone) {
  struct Case {
    std::string body;
    const char* dragged;
    int pages;
  };
  const Case cases[] = {
      {Item(0, 0, "a") + Item(1, 0, "b"), "b", 2},                   // b alone on the last page
      {Item(0, 0, "a") + Item(1, 0, "b") + Item(1, 1, "c"), "b", 3},  // c stays behind
      {Item(0, 0, "a") + Item(1, 0, "b"), "a", 3},                   // a joins b's page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Load(c.body);
    // For the case that drags a, this is a page the item does not live on, as if the drag had
    // already been carried there from page 0.
    grid_->GoToPage(1, false);
    Drag(c.dragged, {1916, 500});
    ASSERT_TRUE(dragger_->tmDragPage().Enabled());
    ManualTimers::Tick(dragger_->tmDragPage());
    EXPECT_EQ(grid_->PageCount(), c.pages);
    EXPECT_EQ(grid_->CurrentPage(), c.pages - 1);
    // LiveReorder brings the item onto the page it turned to.
    Settle();
    ManualTimers::Tick(dragger_->tmMoveicon());
    EXPECT_EQ(Named(c.dragged).page, c.pages - 1);
    dragger_->EndDrag(DragEndCause::Release);
    ExpectRestingInSlot(c.dragged);
    // The page holding the dropped item stays.
    ManualTimers::Tick(grid_->tmDelPage());
    // In the third case page 0 lost its only item, yet the count stays 3, so this tick does not
    // remove an emptied page at the front.
    EXPECT_EQ(grid_->PageCount(), c.pages);
  }
}

TEST_F(IconDraggerTest, ADropOntoAFullPagePassesItsLastItemOnNowAndAfterTheDelay) {
  Load(Page(0, 35, "a") + Item(1, 0, "T"));
  grid_->GoToPage(1, false);
  // Drag is not used here because the page has to turn between lifting T and the first timer tick.
  dragger_->StartDrag(Named("T"));
  grid_->GoToPage(0, false);
  host_.pointer = IconCentre(0);
  host_.pointer.x -= 45;
  ManualTimers::Tick(dragger_->tmDrag());
  ManualTimers::Tick(dragger_->tmMoveicon());
  // A page holds 35 items. Live reordering may overfill it for a while; the surplus is passed on
  // at the drop, not before.
  ASSERT_EQ(CountItemsOnPage(items_, 0), 36);
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_EQ(CountItemsOnPage(items_, 0), 35);
  // T was alone on page 1, so after the drop a34 is the single item there.
  EXPECT_EQ(PageOrder(1), "a34");
  EXPECT_EQ(Named("T").index, 0);
  EXPECT_TRUE(dragger_->tmAfterDrop().Enabled());
  EXPECT_EQ(dragger_->tmAfterDrop().Interval(), 600u);
  ManualTimers::Tick(dragger_->tmAfterDrop());
  EXPECT_FALSE(dragger_->tmAfterDrop().Enabled());
  ExpectRestingInSlot("T");
  ExpectRestingInSlot("a34");
}

TEST_F(IconDraggerTest, ADeletedDraggedItemEndsTheDragQuietly) {
  Load(Page(0, 3, "a"));
  Drag("a1", GapAfter(2));
  // The returned pointer keeps the item alive outside the list until FreeItem, so the drag ends
  // while the item exists but is no longer listed.
  std::shared_ptr<TscItemData> gone = items_.Remove(&Named("a1"));
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_FALSE(host_.visible);
  EXPECT_EQ(dragger_->DraggedItem(), nullptr);
  FreeItem(*gone);
}

TEST_F(IconDraggerTest, InsideAnOpenFolderChildrenReorderFastAndLeaveAboveThePanel) {
  Load(Item(0, 0, "a") + "<item text=\"F\" isFolder=\"1\" page=\"0\" index=\"1\">" +
       "<item text=\"c0\" path=\"C:\\\\c0.exe\"/><item text=\"c1\" path=\"C:\\\\c1.exe\"/>" +
       "<item text=\"c2\" path=\"C:\\\\c2.exe\"/></item>");
  TscItemData& folder = Named("F");
  ASSERT_EQ(folder.Children.size(), 3u);
  TscItemData& child = *folder.Children.item(0);
  folders_.open = &folder;
  // The child rows run from 400 to 600 and the panel begins at 330. Below, y = 420 is therefore
  // among the rows and y = 300 above the panel.
  folders_.geometry = {/*content_top=*/400, /*panel_top=*/330, /*content_height=*/200};
  dragger_->StartDrag(child);
  // In the panel's rows, right of the second child's icon: after it.
  host_.pointer = {IconCentre(1).x + 60, 420};
  ManualTimers::Tick(dragger_->tmDrag());
  EXPECT_EQ(dragger_->tmMoveicon().Interval(), 10u);
  EXPECT_EQ(folders_.drag_out_watches, 0);
  EXPECT_FALSE(dragger_->tmDragPage().Enabled());
  ManualTimers::Tick(dragger_->tmMoveicon());
  // The slot is an insertion point counted with c0 still in place: behind the second child is 2,
  // although c0 would end at index 1.
  EXPECT_EQ(folders_.reorders, std::vector<std::wstring>{L"c0@2"});
  // Above the panel the folder part watches for the drag out.
  host_.pointer = {IconCentre(1).x, 300};
  ManualTimers::Tick(dragger_->tmDrag());
  EXPECT_EQ(folders_.drag_out_watches, 1);
  // The drop stays in the folder: no folder is made, the child slides to its index.
  host_.pointer = IconCentre(0);
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_TRUE(folders_.drops.empty());
  EXPECT_EQ(folders_.moves, std::vector<std::wstring>{L"c0@" + std::to_wstring(child.index) + L" animated"});
  // The fake only records the move, so it is the dragger that has to show the layer again.
  EXPECT_TRUE(SceneOf(child)->ItemLayer->Visible());
  folders_.open = nullptr;
}

}  // namespace
}  // namespace nimbril
