/*
 * Drives the folder panel over a grid, an item list and an items document, with the disk, the
 * waits, the edit mode and the pointer replaced by fakes. Load puts a small XML text into the
 * in-memory file, opens it through the store and builds the panel on the result; the tests then
 * compare the scene, the item list and the saved text. Time stands still until a test advances the
 * manual clock, and a folder change is finished only after its animations have run and its timer
 * has been ticked. A second fixture adds the icon dragger, so that whole drops run through the
 * same panel.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "toolkit/host/edit_node.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_store.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/shape_nodes.h"
#include "toolkit/scene/text_node.h"
#include "usage/usage_counts.h"
#include "view/edit_mode_access.h"
#include "view/folder_drag.h"
#include "view/folder_geometry.h"
#include "view/folder_items.h"
#include "view/folder_panel.h"
#include "view/folder_services.h"
#include "view/item_scene.h"
#include "view/drag_icon_host.h"
#include "view/icon_dragger.h"
#include "view/interaction_services.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

// Keeps file contents in a map, so a test can plant the items file and read back what the store
// wrote. ReadFile uses at(), which throws for a path that is not in the map, so the path has to
// exist first. MoveAside changes nothing and returns an empty path.
class MemoryFiles final : public ItemsFileAccess {
 public:
  std::map<std::wstring, std::string> files;
  bool FileExists(const std::wstring& p) override { return files.count(p) > 0; }
  ReadResult ReadFile(const std::wstring& p) override { return {files.at(p), false}; }
  bool WriteFileAtomic(const std::wstring& p, std::string_view b) override {
    files[p] = std::string(b);
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }
};

// Records what the panel asks for, in call order, so tests can compare whole lists. It keeps
// references to the clock and the scene, which therefore have to outlive it.
class FakeFolderServices final : public FolderServices {
 public:
  FakeFolderServices(scene::ManualClock& clock, scene::Scene& scene) : clock_(clock), scene_(scene) {}
  bool LauncherShowing() const override { return true; }
  // Does not block: the manual clock moves on and the scene runs up to the new time, so a wait of
  // 50 ms plays 0.05 s of animation.
  void Wait(std::uint32_t ms) override {
    waits.push_back(ms);
    clock_.Advance(ms / 1000.0);
    scene_.Advance(clock_.NowSeconds());
    if (during_wait) {
      // The hook is taken out and cleared before it runs, so it fires for one wait only, and a
      // wait made from inside it cannot call it again. The explicit nullptr is needed because a
      // moved-from std::function is in an unspecified state.
      auto once = std::move(during_wait);
      during_wait = nullptr;
      once();
    }
  }
  // The brackets prove that a text went through translation: "NewFolder" comes back as
  // "[NewFolder]", the name the tests expect on a new folder.
  std::wstring Translate(std::wstring_view text) override { return L"[" + std::wstring(text) + L"]"; }
  raster::SharedBitmap LoadPanelPicture() override { return raster::SharedBitmap::Publish(raster::Bitmap(256, 256)); }
  // The counter is raised before use, so the first folder made in a test gets {NEW-1}.
  std::wstring NewFolderGuid() override { return L"{NEW-" + std::to_wstring(++guids) + L"}"; }
  void RefreshFolderIcon(const TscItemData& folder) override { refreshed.push_back(folder.text); }
  void DeleteFolderIcon(const std::wstring& guid) override { deleted_icons.push_back(guid); }

  int guids = 0;
  std::vector<std::uint32_t> waits;
  std::vector<std::wstring> refreshed;
  std::vector<std::wstring> deleted_icons;
  // Lets a test change the items in the middle of a panel operation that waits. It is called after
  // the clock and the scene have moved on by that wait.
  std::function<void()> during_wait;

 private:
  scene::ManualClock& clock_;
  scene::Scene& scene_;
};

// Remembers the mode and, by item text, the last value applied to an item. SetEditMode counts each
// call, even one that changes nothing, while a test that writes `on` directly leaves the count
// alone.
class FakeEditMode final : public EditModeAccess {
 public:
  bool EditMode() const override { return on; }
  void SetEditMode(bool value) override {
    on = value;
    ++switches;
  }
  void ApplyItemEditMode(TscItemData& item, bool value) override { applied[item.text] = value; }
  bool on = false;
  int switches = 0;
  std::map<std::wstring, bool> applied;
};

// Plays the drag for tests that drive the panel without a dragger: the test sets the dragged item
// and the pointer, and the counters show what the panel asked for in return.
class FakeDrag final : public DragSession {
 public:
  TscItemData* DraggedItem() override { return dragged; }
  void PauseDragTimers() override { ++pauses; }
  void LiveReorder() override { ++reorders; }
  scene::PointF PointerInWindow() const override { return pointer; }
  TscItemData* dragged = nullptr;
  scene::PointF pointer;
  int pauses = 0;
  int reorders = 0;
};

// Saves through the same store the panel is given, so what the arranger changes and what the panel
// changes end up in one file text.
class StoreArrangeHost final : public ArrangeHost {
 public:
  explicit StoreArrangeHost(ItemsStore& store) : store_(store) {}
  bool LauncherShowing() const override { return true; }
  void SaveItemsIfModified() override { (void)store_.SaveItemsIfModified(); }

 private:
  ItemsStore& store_;
};

// Builds the XML of a folder and its children: Folder(0, 3, "box", 2) is "box" in slot 3 of page
// 0, holding box.0 and box.1. The children get an index but no page. Nothing is escaped, so the
// text must not contain XML special characters. Folders share the GUID {G} unless one is passed,
// so a test that tells folders apart by GUID has to pass its own.
std::string Folder(int page, int index, const std::string& text, int children, const std::string& guid = "{G}") {
  std::string xml = "<item text=\"" + text + "\" isFolder=\"true\" folderGUID=\"" + guid + "\" page=\"" +
                    std::to_string(page) + "\" index=\"" + std::to_string(index) + "\">";
  for (int i = 0; i < children; ++i) {
    xml += "<item text=\"" + text + "." + std::to_string(i) + "\" path=\"C:\\\\" + text + std::to_string(i) +
           ".exe\" icon=\"" + text + std::to_string(i) + ".png\" index=\"" + std::to_string(i) + "\"/>";
  }
  return xml + "</item>";
}

// A page of `count` shortcuts named p<page>.<index>, leaving out the given index.
std::string Page(int page, int count, int skip = -1) {
  std::string xml;
  for (int i = 0; i < count; ++i) {
    // The index is left out, not closed up: Page(0, 14, 3) fills slots 0 to 2 and 4 to 13, which
    // leaves slot 3 free for a folder.
    if (i == skip) continue;
    const std::string text = "p" + std::to_string(page) + "." + std::to_string(i);
    xml += "<item text=\"" + text + "\" path=\"C:\\\\" + text + ".exe\" page=\"" + std::to_string(page) +
           "\" index=\"" + std::to_string(i) + "\"/>";
  }
  return xml;
}

// Holds the fakes, the store and the panel under test. The arranger and the panel are pointers
// because they can be built only once Load has filled the document and laid out the pages.
class Folders : public GridFixture {
 protected:
  Folders() : services_(clock_, scene_) {}
  // The panel was given the arranger, so it goes first. The items point to elements in the
  // document owned by store_, which is destroyed right after this body, so they have to be cleared
  // here and not in the base class.
  ~Folders() override {
    panel_.reset();
    arranger_.reset();
    ClearItems(items_, store_.document());
  }

  // Replaces the file's content and builds everything on it. Settings that affect the layout, such
  // as IconSize, have to be set before the call. Whatever loading and layout change in the
  // document is saved at once, so that later differences in Saved() come from the test itself. A
  // failed ASSERT here leaves this function only; the test goes on.
  void Load(const std::string& body) {
    files_.files[L"items.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><shortcuts>" + body + "</shortcuts>";
    ASSERT_EQ(store_.Open(nullptr), ItemsOpenResult::kLoaded);
    LoadRootItemsFrom(store_.document(), &timers_);
    LayOutPages(store_.document());
    (void)store_.SaveItemsIfModified();
    arranger_ = std::make_unique<PageArranger>(*grid_, items_, store_.document(), settings_, ranking_, arrange_host_);
    panel_ = std::make_unique<FolderPanel>(
        FolderPanelParts{*grid_, items_, store_, settings_, *arranger_, services_, edit_, drag_}, &timers_);
    scene_.Advance(0);
  }

  // Searches the page items only. A folder's child is not in items_, so the answer is false for
  // it, which is how the tests tell "in a folder" from "on a page".
  bool TopLevel(const std::wstring& text) const {
    for (const auto& e : items_) {
      if (e.item->text == text) return true;
    }
    return false;
  }
  // Shows which container carries an item at the moment: its page, the upper or lower rows beside
  // an open folder, or a folder's layout.
  scene::Node* LayerParent(const std::wstring& text) { return SceneOf(ItemNamed(text))->ItemLayer->Parent(); }
  // Runs every animation to its end.
  void Settle() {
    clock_.Advance(1);
    scene_.Advance(clock_.NowSeconds());
  }
  // Running the animations is not enough: the change ends when tmAfterSetFolderMode fires, and
  // manual timers fire only when ticked. Without the tick Changing() would stay true and the next
  // request would be dropped.
  void Open(const std::wstring& folder) {
    panel_->SetFolderOpen(ItemNamed(folder), true);
    Settle();
    ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  }
  void Close() {
    panel_->CloseFolder();
    Settle();
    ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  }
  const std::string& Saved() { return files_.files[L"items.xml"]; }
  int PageCount(int page) const { return CountItemsOnPage(items_, page); }

  // The order of these members matters: store_ is constructed with files_, and arrange_host_ with
  // store_, and they are destroyed in reverse.
  MemoryFiles files_;
  ItemsStore store_{files_, L"items.xml"};
  FakeFolderServices services_;
  FakeEditMode edit_;
  FakeDrag drag_;
  UsageRanking ranking_;
  StoreArrangeHost arrange_host_{store_};
  std::unique_ptr<PageArranger> arranger_;
  std::unique_ptr<FolderPanel> panel_;
};

// ---- Geometry -------------------------------------------------------------------

// With 72 px icons (a View preset) the panel of a bottom-row folder with nine
// children runs past the page's bottom; with 60 px it just fits.
TEST_F(Folders, APanelThatWouldRunOffThePageScrollsByTheFewestWholeRows) {
  settings_.IconSize = 72;
  Load(Page(0, 35));
  const GridMetrics& m = grid_->Metrics();
  // Distance from the top of one row to the top of the next, and so the distance the page moves
  // for each row it scrolls.
  const int pitch = m.cell_height + m.vert_space;
  struct Case {
    int index;
    int children;
  };
  for (const Case c : {Case{28, 9}, Case{34, 9}, Case{21, 9}, Case{28, 35}, Case{7, 35}, Case{14, 1}}) {
    SCOPED_TRACE(c.index);
    const int row = c.index / m.columns;
    const FolderOpenGeometry g = ComputeFolderOpenGeometry(m, c.index, c.children, 40, 30);
    // Where the panel's bottom lies once the page has scrolled up by h rows. Index 28 in seven
    // columns is row 4: with h = 0 the content starts below five rows, with h = 4 the factor is 1
    // and the folder's row is the topmost one.
    auto bottom_after = [&](int h) { return (row + 1 - h) * pitch + m.margin_top - m.vert_space + g.content_height; };
    EXPECT_LE(g.scroll_rows, row);
    if (g.folder_top + g.content_height <= m.page_height) {
      EXPECT_EQ(g.scroll_rows, 0);
      continue;
    }
    // Together these checks pin the minimum: the chosen number of rows fits and one fewer does
    // not. When the scroll has reached the folder's own row the fit is not demanded, since a panel
    // with 35 children may be taller than the page and the folder must stay in view.
    EXPECT_GE(g.scroll_rows, 1);
    // The fewest rows that bring the bottom onto the page, or the folder's row at the top.
    if (g.scroll_rows < row) EXPECT_LE(bottom_after(g.scroll_rows), m.page_height);
    // A scroll of one row needs no such check, because the branch above has already shown that
    // zero rows do not fit.
    if (g.scroll_rows > 1) EXPECT_GT(bottom_after(g.scroll_rows - 1), m.page_height);
    EXPECT_EQ(g.scroll_px, static_cast<float>(g.scroll_rows * pitch));
  }
  // The bottom row of a full page with nine children does scroll.
  const FolderOpenGeometry g = ComputeFolderOpenGeometry(m, 28, 9, 40, 30);
  // The loop skips the scroll checks for a panel that fits, so without this line it could pass
  // with no scrolling case at all.
  EXPECT_GT(g.scroll_rows, 0);
}

// The scroll is limited by the folder's row, which is 0 here. Even 500 children, 72 rows of seven,
// must not push the folder's icon off the page.
TEST_F(Folders, AFolderInTheTopRowNeverScrolls) {
  Load(Page(0, 35));
  for (int index = 0; index < 7; ++index) {
    EXPECT_EQ(ComputeFolderOpenGeometry(grid_->Metrics(), index, 500, 40, 30).scroll_rows, 0) << index;
  }
}

TEST_F(Folders, TheCalloutPointsAtTheFolderIconsCentre) {
  Load(Page(0, 3));
  const GridMetrics& m = grid_->Metrics();
  for (int index : {0, 3, 6, 10}) {
    const FolderOpenGeometry g = ComputeFolderOpenGeometry(m, index, 2, 40, 30);
    const SlotPosition slot = SlotLayerPosition(m, index);
    // The layer's left edge is not the icon's: the icon starts half an icon size further in, and
    // its centre lies another half beyond that. With 60 px icons the centre is 60 px from
    // slot.left.
    const float icon_centre = slot.left + m.icon_size / 2.0f + m.icon_size / 2.0f;
    EXPECT_NEAR(g.callout_left + kFolderCalloutWidth / 2, icon_centre, 1.0f) << index;
    EXPECT_NEAR(g.arrow_centre_x, icon_centre, 1.0f) << index;
  }
}

// A row that is only partly filled counts in full: nine children in seven columns make one full
// row and one of two, so 2.
TEST(FolderRows, ChildrenFillWholeRows) {
  EXPECT_EQ(FolderRowCount(0, 7), 0);
  EXPECT_EQ(FolderRowCount(1, 7), 1);
  EXPECT_EQ(FolderRowCount(7, 7), 1);
  EXPECT_EQ(FolderRowCount(9, 7), 2);
  EXPECT_EQ(FolderRowCount(15, 7), 3);
}

// ---- Opening and closing -----------------------------------------------------------

TEST_F(Folders, OpeningSplitsThePageIntoRowsAndClosingPutsEverythingBack) {
  // Two rows of seven with the folder in slot 3 of the first. The split therefore falls between
  // p0.6, which belongs to the upper rows, and p0.7, the first of the lower ones.
  Load(Page(0, 14, 3) + Folder(0, 3, "box", 2));
  TscItemData& box = ItemNamed(L"box");
  scene::Node* page = grid_->PageLayer(0);
  panel_->SetFolderOpen(box, true);
  EXPECT_TRUE(panel_->FolderOpen());
  EXPECT_EQ(panel_->OpenFolder(), &box);
  EXPECT_TRUE(panel_->Changing());
  EXPECT_EQ(LayerParent(L"p0.0"), &panel_->UpperRows());
  EXPECT_EQ(LayerParent(L"p0.6"), &panel_->UpperRows());
  EXPECT_EQ(LayerParent(L"p0.7"), &panel_->LowerRows());
  EXPECT_EQ(SceneOf(box)->FolderLayout->Parent(), &panel_->FolderBackdrop());
  EXPECT_EQ(panel_->FolderBackdrop().Parent(), page);
  // A second request during the change is dropped.
  panel_->SetFolderOpen(box, false);
  EXPECT_TRUE(panel_->FolderOpen());
  Settle();
  ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  EXPECT_FALSE(panel_->Changing());
  // The open folder's own layer hangs under the backdrop and not in the upper rows, so the dimming
  // of those rows does not reach it through them.
  EXPECT_EQ(LayerParent(L"box"), &panel_->FolderBackdrop());
  EXPECT_EQ(panel_->UpperRows().Opacity(), FolderPanel::kDimmedRowsOpacity);
  // The rows themselves stay as they are; the room for the panel comes from moving the two
  // containers apart by exactly this shift.
  EXPECT_EQ(panel_->LowerRows().Y() - panel_->UpperRows().Y(), panel_->Geometry().lower_rows_shift);
  EXPECT_FLOAT_EQ(panel_->fbgImgBg().Height(), panel_->Geometry().content_height + kFolderPanelStartHeight);
  EXPECT_FALSE(SceneOf(box)->CaptionText->Visible());
  EXPECT_EQ(panel_->fbgCap().Text(), L"box");
  EXPECT_EQ(grid_->lpi().Opacity(), 0);
  // The children sit in their folder slots, laid out from the layout's top.
  EXPECT_EQ(SceneOf(ItemNamed(L"box.1"))->ItemLayer->Left(), FolderChildPosition(grid_->Metrics(), 1).left);

  Close();
  // Close has already settled once and then ticked the timer. This second run finishes animations
  // started by the timer's handler, so that the final positions and opacity can be compared.
  Settle();
  EXPECT_FALSE(panel_->FolderOpen());
  EXPECT_EQ(panel_->OpenFolder(), nullptr);
  // An item left behind in a row container would disappear with it, so each item on the page is
  // checked, the folder included.
  for (const auto& e : items_) EXPECT_EQ(SceneOf(*e.item)->ItemLayer->Parent(), page) << e.item->text;
  EXPECT_FALSE(SceneOf(box)->FolderLayout->Visible());
  EXPECT_TRUE(SceneOf(box)->CaptionText->Visible());
  EXPECT_EQ(panel_->FolderBackdrop().Parent(), &grid_->RootMain());
  EXPECT_EQ(SceneOf(ItemNamed(L"p0.7"))->ItemLayer->Top(), SlotLayerPosition(grid_->Metrics(), 7).top);
  EXPECT_EQ(services_.refreshed, std::vector<std::wstring>{L"box"});
  EXPECT_EQ(grid_->lpi().Opacity(), 1);
}

TEST_F(Folders, ABottomRowFolderScrollsThePageUpAndBackOnClose) {
  settings_.IconSize = 72;
  // Slot 30 is kept free for the folder. It lies in row 4, the last one, and nine children need
  // two rows, which do not fit below it with 72 px icons.
  Load(Page(0, 35, 30) + Folder(0, 30, "box", 9));
  scene::Node& page = *grid_->PageLayer(0);
  const float rest = page.Y();
  Open(L"box");
  const FolderOpenGeometry& g = panel_->Geometry();
  ASSERT_GT(g.scroll_rows, 0);
  EXPECT_FLOAT_EQ(page.Y(), rest - g.scroll_px);
  // The drag compares these values with a pointer in window coordinates, so the tops must include
  // the page's scroll. The height is no position and stays the same.
  const FolderDragGeometry drag = panel_->OpenFolderGeometry();
  EXPECT_EQ(drag.content_top, g.content_top - static_cast<int>(g.scroll_px));
  EXPECT_EQ(drag.panel_top, g.panel_top - static_cast<int>(g.scroll_px));
  EXPECT_EQ(drag.content_height, g.content_height);
  Close();
  EXPECT_FLOAT_EQ(page.Y(), rest);
}

TEST_F(Folders, ClosingAFolderLeftWithOneChildDissolvesIt) {
  Load(Page(0, 2) + Folder(0, 2, "box", 2));
  Open(L"box");
  TscItemData& box = ItemNamed(L"box");
  // This leaves the folder with one child while it is open. It stays a folder until it is closed.
  ASSERT_TRUE(panel_->Items().MoveOutOfFolder(ItemNamed(L"box.0"), box));
  Close();
  // The folder's own item turns into the remaining shortcut instead of being replaced by it, so
  // `box` is still a valid reference and slot 2 is kept.
  EXPECT_FALSE(box.isFolder);
  EXPECT_EQ(box.text, L"box.1");
  EXPECT_EQ(box.index, 2);
  EXPECT_TRUE(TopLevel(L"box.0"));
  EXPECT_EQ(Saved().find("isFolder"), std::string::npos);
}

TEST_F(Folders, BackdropPressLeavesEditModeFirstThenCloses) {
  Load(Folder(0, 0, "box", 2));
  edit_.on = true;
  Open(L"box");
  // operator[] creates a missing entry as false, so this also fails when edit mode was never
  // applied to the child.
  EXPECT_TRUE(edit_.applied[L"box.0"]);
  panel_->BackdropPressed();
  EXPECT_FALSE(edit_.on);
  EXPECT_TRUE(panel_->FolderOpen());
  panel_->BackdropPressed();
  // Checked without Settle: the folder counts as closed as soon as the closing starts, not when
  // its animation ends.
  EXPECT_FALSE(panel_->FolderOpen());
}

// ---- Deleting the open folder ------------------------------------------------------

TEST_F(Folders, ForgettingTheOpenFolderClosesAtOnceWithoutDissolving) {
  // A single child on purpose: a normal close would dissolve this folder, and ForgetFolder must
  // not.
  Load(Page(0, 8, 1) + Folder(0, 1, "box", 1));
  TscItemData& box = ItemNamed(L"box");
  panel_->SetFolderOpen(box, true);  // still opening
  panel_->ForgetFolder(box);
  EXPECT_FALSE(panel_->FolderOpen());
  EXPECT_EQ(panel_->OpenFolder(), nullptr);
  EXPECT_FALSE(panel_->Changing());
  // A timer left running would later finish the opening of a folder the panel has already let go.
  EXPECT_FALSE(panel_->tmAfterSetFolderMode().Enabled());
  EXPECT_TRUE(box.isFolder);
  EXPECT_TRUE(services_.refreshed.empty());
  EXPECT_EQ(LayerParent(L"box"), grid_->PageLayer(0));
  EXPECT_EQ(LayerParent(L"p0.7"), grid_->PageLayer(0));
  EXPECT_EQ(panel_->LowerRows().Parent(), &grid_->RootMain());
  // Another folder opens normally afterwards.
  Open(L"box");
  EXPECT_TRUE(panel_->FolderOpen());
}

// While a folder is open, the backdrop and the row containers hang under a page layer. Before that
// layer is destroyed they have to return to RootMain, because the panel uses the same nodes for
// the next folder.
TEST_F(Folders, APageTeardownTakesThePanelBackFirst) {
  Load(Page(0, 8, 1) + Folder(0, 1, "box", 2));
  Open(L"box");
  // A reload frees the items before their page layers.
  ClearItems(items_, store_.document());
  grid_->DestroyPageLayers();
  EXPECT_FALSE(panel_->FolderOpen());
  EXPECT_EQ(panel_->FolderBackdrop().Parent(), &grid_->RootMain());
  EXPECT_EQ(panel_->UpperRows().Parent(), &grid_->RootMain());
}

// ---- Naming -----------------------------------------------------------------------

TEST_F(Folders, TypedNameRenamesAtOnceAndEnterEndsEditing) {
  Load(Folder(0, 0, "box", 2));
  Open(L"box");
  TscItemData& box = ItemNamed(L"box");
  // The click goes through the scene at the caption's centre instead of calling a handler, so it
  // also shows that nothing lies over the caption and takes the press.
  const scene::RectF at = panel_->fbgCap().ScreenBounds();
  const scene::PointF centre{at.left + at.Width() / 2, at.top + at.Height() / 2};
  scene_.PointerDown(centre, scene::PointerButton::Left, {});
  scene_.PointerUp(centre, scene::PointerButton::Left, {});
  ASSERT_TRUE(panel_->fbgEdit().Visible());
  EXPECT_FALSE(panel_->fbgCap().Visible());
  EXPECT_EQ(panel_->fbgEdit().Text(), L"box");
  EXPECT_EQ(scene_.Focused(), &panel_->fbgEdit());
  panel_->fbgEdit().SetText(L"Games");
  EXPECT_EQ(box.text, L"Games");
  EXPECT_EQ(SceneOf(box)->CaptionText->Text(), L"Games");
  EXPECT_EQ(panel_->fbgCap().Text(), L"Games");
  scene::KeyEvent enter;
  enter.key = host::keys::kReturn;
  panel_->fbgEdit().OnKeyDown(enter);
  EXPECT_FALSE(panel_->fbgEdit().Visible());
  EXPECT_TRUE(panel_->fbgCap().Visible());
  Close();
  EXPECT_NE(Saved().find("text=\"Games\""), std::string::npos);
}

TEST_F(Folders, ANewFolderOpensWithItsNameReadyToType) {
  Load(Page(0, 2));
  bool made = false;
  // Making and opening are two steps. DropOntoItem only creates the folder and reports it through
  // `made`; the caller then opens it with OpenNewFolder.
  TscItemData* folder = panel_->DropOntoItem(ItemNamed(L"p0.1"), ItemNamed(L"p0.0"), &made);
  ASSERT_TRUE(folder && made);
  panel_->OpenNewFolder(*folder);
  EXPECT_EQ(services_.waits, std::vector<std::uint32_t>{50});
  // The mark has to last until the opening is complete. The timer's handler then clears it and
  // puts the name into the edit, which is why it is still set before the tick.
  EXPECT_TRUE(panel_->NewFolderPending());
  Settle();
  ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  EXPECT_FALSE(panel_->NewFolderPending());
  EXPECT_TRUE(panel_->fbgEdit().Visible());
  EXPECT_EQ(panel_->fbgEdit().Text(), L"[NewFolder]");
  EXPECT_EQ(scene_.Focused(), &panel_->fbgEdit());
}

// ---- Moving in and out -------------------------------------------------------------

TEST_F(Folders, MoveIntoFolderKeepsTheElementAndAppendsTheChild) {
  Load(Page(0, 3) + Folder(0, 3, "box", 2));
  TscItemData& item = ItemNamed(L"p0.1");
  TscItemData& box = ItemNamed(L"box");
  // Kept to show that the same element is moved under the folder's element, not copied and
  // deleted.
  XmlElement* element = item.ItemNode;
  ASSERT_TRUE(panel_->Items().MoveIntoFolder(item, box));
  EXPECT_EQ(item.ItemNode, element);
  EXPECT_EQ(element->parent(), box.ItemNode);
  EXPECT_EQ(box.ItemNode->ChildElements().back(), element);
  EXPECT_EQ(item.ParentFolder, &box);
  // The folder already held children 0 and 1, so the new last one gets 2, whatever slot it had on
  // the page.
  EXPECT_EQ(item.index, 2);
  EXPECT_EQ(box.Children.IndexOf(&item), 2u);
  EXPECT_FALSE(TopLevel(L"p0.1"));
  EXPECT_EQ(LayerParent(L"p0.1"), SceneOf(box)->FolderLayout);
  ASSERT_TRUE(store_.SaveItemsIfModified());
  // The file reads back the same way.
  const std::string& xml = Saved();
  const auto folder_at = xml.find("text=\"box\"");
  const auto moved_at = xml.find("text=\"p0.1\"");
  ASSERT_NE(moved_at, std::string::npos);
  EXPECT_GT(moved_at, folder_at);
  // Cuts from the text attribute to the end of this one element, so the page and index found below
  // cannot belong to a neighbour. Attributes written before text would be missed.
  const std::string moved = xml.substr(moved_at, xml.find("/>", moved_at) - moved_at);
  EXPECT_NE(moved.find("page=\"0\""), std::string::npos) << moved;
  EXPECT_NE(moved.find("index=\"2\""), std::string::npos) << moved;
  // Nothing moves into what is no folder, or into itself.
  EXPECT_FALSE(panel_->Items().MoveIntoFolder(ItemNamed(L"p0.0"), ItemNamed(L"p0.2")));
  EXPECT_FALSE(panel_->Items().MoveIntoFolder(box, box));
}

// Pages have four slots here to keep the table short. The search starts on the current page and
// goes on to the later ones; if these are full, a new page is offered as long as there are fewer
// than nine.
TEST(FolderSlots, ADraggedOutChildTakesTheFirstFreeSlotFromTheCurrentPageOn) {
  struct Case {
    std::vector<GridSlot> taken;
    int current, page_count;
    std::optional<SlotOutOfFolder> want;
  };
  auto full = [](int page) {
    std::vector<GridSlot> slots;
    for (int i = 0; i < 4; ++i) slots.push_back({page, i});
    return slots;
  };
  auto join = [](std::vector<std::vector<GridSlot>> parts) {
    std::vector<GridSlot> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  std::vector<std::vector<GridSlot>> nine;
  for (int p = 0; p < 9; ++p) nine.push_back(full(p));
  std::vector<std::vector<GridSlot>> nine_but_one = nine;
  // Frees slot 3 of page 2. From page 5 the search finds nothing up to page 8 and cannot add a
  // tenth page, so it starts again at page 0 and ends at {2, 3}.
  nine_but_one[2].pop_back();
  const Case cases[] = {
      {{{0, 0}, {0, 1}}, 0, 1, SlotOutOfFolder{{0, 2}, false}},
      {{{0, 0}, {0, 2}}, 0, 1, SlotOutOfFolder{{0, 1}, false}},  // a gap left by free placement
      {join({full(0)}), 0, 2, SlotOutOfFolder{{1, 0}, false}},
      {join({full(0)}), 0, 1, SlotOutOfFolder{{1, 0}, true}},
      {join({full(0), full(1)}), 1, 2, SlotOutOfFolder{{2, 0}, true}},
      {join(nine_but_one), 5, 9, SlotOutOfFolder{{2, 3}, false}},  // back from page 0
      {join(nine), 4, 9, std::nullopt},
  };
  for (const Case& c : cases) {
    ItemList items;
    for (const GridSlot s : c.taken) {
      auto item = std::make_shared<TscItemData>();
      item->page = s.page;
      item->index = s.index;
      items.Add(MakeItemKey(s.page, s.index), item);
    }
    const auto got = FindSlotOutOfFolder(items, c.current, c.page_count, 4);
    // Has to be an ASSERT: the block below reads c.want through -> whenever `got` has a value,
    // which is valid only if both agree.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.current;
    if (got) {
      EXPECT_EQ(got->slot, c.want->slot);
      EXPECT_EQ(got->new_page, c.want->new_page);
    }
  }
}

TEST_F(Folders, MoveOutOfFolderFillsAGapOrTheNextPage) {
  settings_.AutoArrangeIcons = false;  // the gap at 5 stays
  // The folder is on page 1 but page 0 is showing, and the search starts from the page on view.
  // The first child therefore takes the gap at 5. Page 1 holds the folder in slot 0 and shortcuts
  // in 1 and 2, so the second child gets slot 3 there.
  Load(Page(0, 35, 5) + Folder(1, 0, "box", 3) + Page(1, 3, 0));
  TscItemData& box = ItemNamed(L"box");
  ASSERT_TRUE(panel_->Items().MoveOutOfFolder(ItemNamed(L"box.0"), box));
  EXPECT_EQ(ItemNamed(L"box.0").page, 0);
  EXPECT_EQ(ItemNamed(L"box.0").index, 5);
  EXPECT_EQ(LayerParent(L"box.0"), grid_->PageLayer(0));
  EXPECT_EQ(PageCount(0), 35);
  // The current page is full now: the next child goes to the next page's end.
  ASSERT_TRUE(panel_->Items().MoveOutOfFolder(ItemNamed(L"box.1"), box));
  EXPECT_EQ(ItemNamed(L"box.1").page, 1);
  EXPECT_EQ(ItemNamed(L"box.1").index, 3);
  EXPECT_EQ(box.Children.size(), 1u);
  EXPECT_EQ(store_.document().modified(), false);  // saved
  const std::string& xml = Saved();
  const auto moved_at = xml.find("text=\"box.1\"");
  ASSERT_NE(moved_at, std::string::npos);
  const std::string moved = xml.substr(moved_at, xml.find("/>", moved_at) - moved_at);
  EXPECT_NE(moved.find("page=\"1\""), std::string::npos) << moved;
  EXPECT_NE(moved.find("index=\"3\""), std::string::npos) << moved;
  EXPECT_GT(moved_at, xml.find("text=\"box.2\""));  // out of the folder's element, at the root's end
}

TEST_F(Folders, MoveOutOfFolderIsRefusedWhenNoSlotIsFree) {
  std::string xml;
  // Eight pages of 35 and a ninth of 34 plus the folder make 315 items, the grid's whole capacity.
  // The ASSERT below confirms that no slot is left before the refusal is tested.
  for (int p = 0; p < 9; ++p) xml += Page(p, 35, p == 8 ? 34 : -1);
  xml += Folder(8, 34, "box", 2);
  Load(xml);
  ASSERT_EQ(static_cast<int>(items_.size()), grid_->ItemCapacity());
  const std::string before = Saved();
  TscItemData& box = ItemNamed(L"box");
  EXPECT_FALSE(panel_->Items().MoveOutOfFolder(ItemNamed(L"box.0"), box));
  EXPECT_EQ(box.Children.size(), 2u);
  EXPECT_EQ(static_cast<int>(items_.size()), grid_->ItemCapacity());
  // The refusal has to come before the first change: the child stays in the folder and the file
  // keeps its exact text.
  EXPECT_EQ(Saved(), before);
}

TEST_F(Folders, DraggingAChildOutOfThePanelMovesItOutAndCloses) {
  Load(Page(0, 4) + Folder(0, 4, "box", 3));
  Open(L"box");
  drag_.dragged = &ItemNamed(L"box.2");
  // Five pixels above the panel's top edge, so the pointer is outside the panel when the watch
  // timer ticks.
  drag_.pointer = {500, static_cast<float>(panel_->OpenFolderGeometry().panel_top - 5)};
  panel_->StartDragOutWatch();
  ManualTimers::Tick(panel_->tmDragOutFolder());
  EXPECT_TRUE(TopLevel(L"box.2"));
  // The shortcuts fill slots 0 to 3 and the folder slot 4, so the first free slot is 5.
  EXPECT_EQ(ItemNamed(L"box.2").index, 5);
  EXPECT_FALSE(panel_->FolderOpen());
  EXPECT_EQ(drag_.reorders, 1);
  EXPECT_EQ(services_.waits, (std::vector<std::uint32_t>{20, 20, 300}));
  // Inside the rows nothing happens.
  Settle();
  // The panel closed itself this time, so the rest of Close() is done by hand; otherwise the next
  // Open would be dropped as coming during a change. Two children are left, so the folder was not
  // dissolved and can be opened again.
  ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  Open(L"box");
  drag_.dragged = &ItemNamed(L"box.1");
  drag_.pointer = {500, static_cast<float>(panel_->OpenFolderGeometry().content_top + 10)};
  panel_->StartDragOutWatch();
  ManualTimers::Tick(panel_->tmDragOutFolder());
  EXPECT_TRUE(panel_->FolderOpen());
  EXPECT_EQ(ItemNamed(L"box.1").ParentFolder, &ItemNamed(L"box"));
}

// ---- Dissolving -------------------------------------------------------------------

TEST_F(Folders, DissolveFolderTakesOverTheChildsShortcutAndKeepsItsIcon) {
  Load(Page(0, 2) + "<item text=\"box\" isFolder=\"true\" folderGUID=\"{G}\" customfolderIcon=\"true\" page=\"0\" "
                    "index=\"2\"><item text=\"Calc\" path=\"C:\\calc.exe\" arguments=\"-x\" description=\"d\" "
                    "hotkey=\"Ctrl+K\" icon=\"calc.png\" showCmd=\"3\"/></item>");
  TscItemData& box = ItemNamed(L"box");
  // Kept to show that the folder's own element is rewritten as a shortcut, and not replaced by the
  // child's.
  const XmlElement* element = box.ItemNode;
  ASSERT_TRUE(panel_->Items().DissolveFolder(box));
  EXPECT_FALSE(box.isFolder);
  EXPECT_EQ(box.text, L"Calc");
  EXPECT_EQ(box.path, L"C:\\calc.exe");
  EXPECT_EQ(box.FileTitle, L"calc");
  EXPECT_EQ(box.arguments, L"-x");
  EXPECT_EQ(box.icon, L"calc.png");
  EXPECT_EQ(box.showCmd, 3);
  EXPECT_TRUE(box.folderGUID.empty());
  EXPECT_TRUE(box.Children.empty());
  EXPECT_EQ(box.page, 0);
  EXPECT_EQ(box.index, 2);
  EXPECT_EQ(box.ItemNode, element);
  EXPECT_FALSE(element->HasChildElements());
  EXPECT_EQ(SceneOf(box)->CaptionText->Text(), L"Calc");
  // Only the folder's composite goes; the child's icon file stays, the item shows it.
  EXPECT_EQ(services_.deleted_icons, std::vector<std::wstring>{L"{G}"});
  // Compares the whole element. The index is the folder's and the other values are the child's, so
  // a leftover folder attribute or a changed attribute order would fail here.
  const std::string& xml = Saved();
  EXPECT_NE(xml.find("<item text=\"Calc\" index=\"2\" path=\"C:\\calc.exe\" arguments=\"-x\" "
                     "description=\"d\" hotkey=\"Ctrl+K\" icon=\"calc.png\" showCmd=\"3\"/>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("isFolder"), std::string::npos);
  EXPECT_EQ(xml.find("folderGUID"), std::string::npos);
  EXPECT_EQ(xml.find("customfolderIcon"), std::string::npos);
  // Only a folder with exactly one child dissolves.
  EXPECT_FALSE(panel_->Items().DissolveFolder(ItemNamed(L"p0.0")));
}

TEST_F(Folders, DissolveSingleChildFoldersSkipsTheOpenOneAndFindsEachAgain) {
  // Each folder has its own GUID because the list of deleted icons shows, by GUID, which folders
  // were dissolved.
  Load(Folder(0, 0, "a", 1, "{A}") + Folder(0, 1, "b", 1, "{B}") + Folder(0, 2, "c", 1, "{C}") +
       Folder(0, 3, "d", 2, "{D}"));
  Open(L"b");
  // The wait between two folders lets a deletion in.
  services_.during_wait = [this] {
    // `held` keeps the item alive after Remove has taken it off the list, so that FreeItem still
    // has an object to work on.
    const std::shared_ptr<TscItemData> held = items_.Remove(&ItemNamed(L"c"));
    FreeItem(*held);
  };
  // Folder "a" dissolves and takes its child's name, and the wait after it removes "c". A list of
  // pointers gathered at the start would now lead to a removed item, so the folders have to be
  // looked up again after each wait. "b" is skipped because it is open and "d" because it has two
  // children.
  panel_->DissolveSingleChildFolders();
  EXPECT_FALSE(ItemNamed(L"a.0").isFolder);
  EXPECT_TRUE(TopLevel(L"a.0"));
  EXPECT_TRUE(ItemNamed(L"b").isFolder);
  EXPECT_TRUE(ItemNamed(L"d").isFolder);
  EXPECT_EQ(services_.deleted_icons, std::vector<std::wstring>{L"{A}"});
}

// ---- Folder making on drop ---------------------------------------------------------

TEST_F(Folders, DropOntoAShortcutMakesAFolderInItsSlot) {
  Load(Page(0, 4));
  TscItemData& target = ItemNamed(L"p0.1");
  TscItemData& dragged = ItemNamed(L"p0.3");
  bool made = false;
  TscItemData* folder = panel_->DropOntoItem(dragged, target, &made);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(made);
  EXPECT_TRUE(folder->isFolder);
  EXPECT_EQ(folder->text, L"[NewFolder]");
  EXPECT_EQ(folder->page, 0);
  EXPECT_EQ(folder->index, 1);
  ASSERT_EQ(folder->Children.size(), 2u);
  // The target comes first and the dragged item second, whatever their slots were.
  EXPECT_EQ(folder->Children.item(0), &target);
  EXPECT_EQ(folder->Children.item(1), &dragged);
  EXPECT_EQ(folder->folderGUID, L"{NEW-1}");
  EXPECT_EQ(services_.refreshed, std::vector<std::wstring>{L"[NewFolder]"});
  EXPECT_TRUE(SceneOf(*folder)->ShadowImage->Visible());
  // AutoArrangeIcons closes the page up: the folder keeps slot 1, p0.2 stays at 2.
  EXPECT_EQ(ItemNamed(L"p0.2").index, 2);
  // Four shortcuts less the two that moved in, plus the folder.
  EXPECT_EQ(PageCount(0), 3);
  EXPECT_FALSE(store_.document().modified());
  const std::string& xml = Saved();
  const auto at = xml.find("isFolder=\"true\"");
  ASSERT_NE(at, std::string::npos);
  // Positions in the text stand in for the nesting: the folder's start tag comes before both
  // children, and the target before the dragged item.
  EXPECT_LT(at, xml.find("text=\"p0.1\""));
  EXPECT_LT(xml.find("text=\"p0.1\""), xml.find("text=\"p0.3\""));
}

TEST_F(Folders, DropOntoAFolderAddsTheLastChildAndOpensNothing) {
  Load(Page(0, 2) + Folder(0, 2, "box", 2));
  // Starts as true, so the check below shows that the call itself sets it to false.
  bool made = true;
  TscItemData* folder = panel_->DropOntoItem(ItemNamed(L"p0.0"), ItemNamed(L"box"), &made);
  ASSERT_EQ(folder, &ItemNamed(L"box"));
  EXPECT_FALSE(made);
  EXPECT_EQ(folder->Children.size(), 3u);
  // Now an index within the folder, behind box.0 and box.1. That it equals the slot the folder was
  // loaded into is chance.
  EXPECT_EQ(ItemNamed(L"p0.0").index, 2);
  EXPECT_FALSE(panel_->FolderOpen());
  EXPECT_EQ(services_.refreshed, std::vector<std::wstring>{L"box"});
}

TEST_F(Folders, AFolderMakingThatFailsUndoesItself) {
  Load(Page(0, 3));
  TscItemData& target = ItemNamed(L"p0.1");
  TscItemData& dragged = ItemNamed(L"p0.2");
  const std::string before = Saved();
  // The dragged item lost its element (its file entry is gone): it cannot move in.
  XmlElement* element = dragged.ItemNode;
  // Without an element the dragged item cannot enter a folder, while the target still can. The
  // making therefore fails only when the folder already exists and has to be taken back. ItemNode
  // is cleared because the pointer no longer leads to an element of the document.
  store_.document().RemoveElement(element);
  dragged.ItemNode = nullptr;
  (void)store_.SaveItemsIfModified();
  // Taken after the removal, which changes the file by itself; the comparison below is then about
  // the undone folder only.
  const std::string without = Saved();
  bool made = true;
  EXPECT_EQ(panel_->DropOntoItem(dragged, target, &made), nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(Saved(), without);
  // All three shortcuts are on the page again, the dragged one included, and no empty folder is
  // left among them.
  EXPECT_EQ(items_.size(), 3u);
  EXPECT_TRUE(TopLevel(L"p0.1"));
  EXPECT_EQ(target.index, 1);
  EXPECT_EQ(target.ParentFolder, nullptr);
  EXPECT_EQ(LayerParent(L"p0.1"), grid_->PageLayer(0));
  for (const auto& e : items_) EXPECT_FALSE(e.item->isFolder);
  EXPECT_EQ(Saved().find("isFolder"), std::string::npos);
  // Nothing is made while a folder is open, and nothing from an item onto itself.
  EXPECT_EQ(panel_->DropOntoItem(target, target, &made), nullptr);
}

TEST_F(Folders, ChildrenReorderAroundTheDraggedOne) {
  Load(Folder(0, 0, "box", 5));
  Open(L"box");
  auto order = [this] {
    std::wstring names;
    // substr(4) drops "box.", so the order reads as the children's original numbers, each followed
    // by a blank.
    for (const auto& c : ItemNamed(L"box").Children) names += c.item->text.substr(4) + L" ";
    return names;
  };
  TscItemData& dragged = ItemNamed(L"box.1");
  // The slot is counted with the dragged child still in the list: in 0 1 2 3 4, child 1 goes
  // before slot 4, which gives 0 2 3 1 4. Counted after its removal, it would end up last.
  panel_->ReorderFolderChild(dragged, 4);  // before slot 4
  EXPECT_EQ(order(), L"0 2 3 1 4 ");
  panel_->ReorderFolderChild(dragged, 0);
  EXPECT_EQ(order(), L"1 0 2 3 4 ");
  panel_->ReorderFolderChild(dragged, 9);  // past the end: last
  EXPECT_EQ(order(), L"0 2 3 4 1 ");
  Settle();
  // Once the slide has ended, each layer has to stand where its new index says, so the list's
  // order and the picture cannot differ.
  for (const auto& c : ItemNamed(L"box").Children) {
    EXPECT_EQ(SceneOf(*c.item)->ItemLayer->Left(), FolderChildPosition(grid_->Metrics(), c.item->index).left);
  }
}

// ---- The drag and the panel together ------------------------------------------------

// The drag window under a pointer the test sets.
class PointerDragHost final : public DragIconHost {
 public:
  // Assigns and returns in one step: the drag window is marked visible and the call reports
  // success.
  bool ShowDragIcon(raster::SharedBitmap, int, float) override { return visible = true; }
  void FollowPointer() override {}
  void HideDragIcon() override { visible = false; }
  bool DragIconVisible() const override { return visible; }
  scene::PointF PointerInWindow() const override { return pointer; }
  // The same point as the pointer, so a drop lands in the same slot whether it is judged by the
  // pointer or by the icon's centre.
  scene::PointF DragIconCentre() const override { return pointer; }
  bool visible = false;
  scene::PointF pointer;
};

// The drag's own services wait on the panel's clock and in its record, so every
// wait of a drop shows in one list.
class SharedWaitServices final : public InteractionServices {
 public:
  explicit SharedWaitServices(FakeFolderServices& folder) : folder_(folder) {}
  bool LauncherShowing() const override { return true; }
  bool EffectRunning() const override { return false; }
  bool DeskMode() const override { return false; }
  void HideLauncher() override {}
  bool Confirm(const std::wstring&) override { return true; }
  // Adds no brackets, so a bracketed name in these tests can only have come from the panel's
  // services.
  std::wstring Translate(std::wstring_view t) override { return std::wstring(t); }
  void Wait(std::uint32_t ms) override { folder_.Wait(ms); }
  raster::SharedBitmap LoadCloseBoxPicture() override { return {}; }
  void RetireItemIcon(const TscItemData&) override {}
  void SaveDisableIconDragMove(bool) override {}

 private:
  FakeFolderServices& folder_;
};

// Puts a dragger on top of the panel, sharing its grid, items and arranger. Join has to follow
// Load, because Load creates the arranger and the panel that the dragger is given.
class DragIntoFolders : public Folders {
 protected:
  void Join() {
    dragger_ = std::make_unique<IconDragger>(
        IconDragParts{*grid_, items_, settings_, *arranger_, *panel_, host_, drag_services_}, &timers_);
    dragger_->SetEditMode(&edit_);
  }
  // Runs before ~Folders, so the dragger is gone before the panel and the arranger it was given.
  ~DragIntoFolders() override { dragger_.reset(); }
  // The centre of slot i's icon on the current page, in window coordinates.
  scene::PointF IconCentre(int slot) const {
    // Remainder and quotient give column and row: slot 9 in seven columns is column 2 of row 1.
    // The margins lead to the icon's edge, not the cell's, so half an icon size more reaches its
    // centre.
    const GridMetrics& m = grid_->Metrics();
    return {static_cast<float>(m.margin_left + (slot % m.columns) * (m.cell_width + m.column_gap) + m.icon_size / 2),
            static_cast<float>(m.margin_top + (slot / m.columns) * (m.cell_height + m.vert_space) + m.icon_size / 2)};
  }
  // Picks the item up, turns the page with the item in hand and lets go over the slot. The pointer
  // is set just before the release and no drag timer is ticked, so EndDrag works from the final
  // position alone. The ASSERT leaves only this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void DropOn(const std::wstring& dragged, int page, int slot) {
    dragger_->StartDrag(ItemNamed(dragged));
    ASSERT_TRUE(host_.visible);
    if (page != grid_->CurrentPage()) grid_->GoToPage(page, /*animated=*/false);
    host_.pointer = IconCentre(slot);
    dragger_->EndDrag(DragEndCause::Release);
  }
  std::wstring Order(int page) const {
    std::wstring out;
    for (const TscItemData* item : ItemsOnPage(items_, page)) out += item->text + L" ";
    return out;
  }

  void ExpectADropInsideTheOpenFolderSaved();

  PointerDragHost host_;
  SharedWaitServices drag_services_{services_};
  std::unique_ptr<IconDragger> dragger_;
};

TEST_F(DragIntoFolders, ADropOnAnIconMakesOneFolderOpenedOnceWithItsNameReadyToType) {
  Load(Page(0, 3) + Page(1, 3));
  Join();
  grid_->GoToPage(0, false);
  // From page 0 onto the middle icon of page 1: both pages close up.
  ASSERT_NO_FATAL_FAILURE(DropOn(L"p0.0", 1, 1));
  EXPECT_FALSE(host_.visible);
  TscItemData* folder = ItemAt(items_, 1, 1);
  ASSERT_TRUE(folder && folder->isFolder);
  ASSERT_EQ(folder->Children.size(), 2u);
  EXPECT_EQ(folder->Children.item(0)->text, L"p1.1");
  EXPECT_EQ(folder->Children.item(1)->text, L"p0.0");
  EXPECT_EQ(Order(0), L"p0.1 p0.2 ");
  EXPECT_EQ(Order(1), L"p1.0 [NewFolder] p1.2 ");
  // One short wait before the folder opens, one picture asked of the worker.
  EXPECT_EQ(services_.waits, std::vector<std::uint32_t>{50});
  EXPECT_EQ(services_.refreshed, std::vector<std::wstring>{L"[NewFolder]"});
  EXPECT_TRUE(panel_->FolderOpen());
  EXPECT_EQ(panel_->OpenFolder(), folder);
  for (const auto& child : folder->Children) {
    // The drag hides the dragged icon's layer. If it were not shown again at full opacity, the new
    // folder would open with one child missing.
    const scene::Node& layer = *SceneOf(*child.item)->ItemLayer;
    EXPECT_TRUE(layer.Visible()) << child.item->text;
    EXPECT_FLOAT_EQ(layer.Opacity(), 1.0f) << child.item->text;
    EXPECT_EQ(layer.Parent(), SceneOf(*folder)->FolderLayout) << child.item->text;
  }
  Settle();
  ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  EXPECT_TRUE(panel_->fbgEdit().Visible());
  EXPECT_EQ(scene_.Focused(), &panel_->fbgEdit());
  // Saved at the drop: every item once, the two inside the folder.
  const std::string& xml = Saved();
  for (const char* text : {"p0.0", "p0.1", "p0.2", "p1.0", "p1.1", "p1.2"}) {
    const std::string attr = std::string("text=\"") + text + "\"";
    // find and rfind agree when the text occurs once, but also when it does not occur at all; the
    // next check rules out the second case.
    EXPECT_EQ(xml.find(attr), xml.rfind(attr)) << text;
    EXPECT_NE(xml.find(attr), std::string::npos) << text;
  }
  EXPECT_LT(xml.find("isFolder"), xml.find("text=\"p1.1\""));
  EXPECT_LT(xml.find("text=\"p1.1\""), xml.find("text=\"p0.0\""));
}

// The page still slides closed when the new folder opens a moment after the drop
// and takes its icons into the rows above and below the panel.
TEST_F(DragIntoFolders, IconsStillClosingUpWhenTheNewFolderOpensEndInTheirSlots) {
  // p0.0 leaves slot 0 for the folder made in slot 2, so the rest of the page moves up by one and
  // the new folder ends in slot 1.
  Load(Page(0, 5));
  Join();
  ASSERT_NO_FATAL_FAILURE(DropOn(L"p0.0", 0, 2));
  ASSERT_TRUE(panel_->FolderOpen());
  EXPECT_EQ(Order(0), L"p0.1 [NewFolder] p0.3 p0.4 ");
  Settle();
  ManualTimers::Tick(panel_->tmAfterSetFolderMode());
  for (const TscItemData* item : ItemsOnPage(items_, 0)) {
    // The target is worked out from the item's index, so a layer that stopped partway when it
    // changed its parent would show here.
    const SlotPosition at = SlotLayerPosition(grid_->Metrics(), item->index);
    EXPECT_FLOAT_EQ(SceneOf(*item)->ItemLayer->Left(), at.left) << item->text;
    EXPECT_FLOAT_EQ(SceneOf(*item)->ItemLayer->Top(), at.top) << item->text;
  }
  // And still there once the panel has closed.
  Close();
  for (const TscItemData* item : ItemsOnPage(items_, 0)) {
    const SlotPosition at = SlotLayerPosition(grid_->Metrics(), item->index);
    EXPECT_EQ(SceneOf(*item)->ItemLayer->Parent(), grid_->PageLayer(0)) << item->text;
    EXPECT_FLOAT_EQ(SceneOf(*item)->ItemLayer->Left(), at.left) << item->text;
  }
}

TEST_F(DragIntoFolders, ADropOnAFolderFillsItWithoutWaitingOrOpening) {
  Load(Page(0, 2) + Folder(0, 2, "box", 2));
  Join();
  ASSERT_NO_FATAL_FAILURE(DropOn(L"p0.0", 0, 2));
  EXPECT_FALSE(host_.visible);
  EXPECT_EQ(ItemNamed(L"box").Children.size(), 3u);
  EXPECT_EQ(ItemNamed(L"p0.0").ParentFolder, &ItemNamed(L"box"));
  EXPECT_EQ(Order(0), L"p0.1 box ");
  // Only a newly made folder is opened after a drop, so there is nothing to wait for here.
  EXPECT_TRUE(services_.waits.empty());
  EXPECT_EQ(services_.refreshed, std::vector<std::wstring>{L"box"});
  EXPECT_FALSE(panel_->FolderOpen());
}

TEST_F(DragIntoFolders, ADropInsideTheOpenFolderSavesItsNewOrder) {
  // Free placement too: nothing on the pages moves, the folder's order is still saved.
  for (const bool arrange : {true, false}) {
    SCOPED_TRACE(arrange);
    // Set before the helper runs, because it loads everything anew; each round then works with a
    // fresh arranger and panel under its own setting.
    settings_.AutoArrangeIcons = arrange;
    ExpectADropInsideTheOpenFolderSaved();
  }
}

// Runs twice within one test, so it first takes down the previous round: the dragger, then the
// panel it was given, then the items, whose elements lie in the document that Load is about to
// replace. In the first round there is no dragger or panel yet and the resets do nothing.
void DragIntoFolders::ExpectADropInsideTheOpenFolderSaved() {
  dragger_.reset();
  panel_.reset();
  ClearItems(items_, store_.document());
  Load(Folder(0, 0, "box", 3) + Page(0, 2, 0));
  Join();
  Open(L"box");
  TscItemData& dragged = ItemNamed(L"box.0");
  // The press gave the child's icon the pointer; hiding its layer for the drag must
  // not take it away, or the release would never reach the drag.
  scene::ImageNode* icon = SceneOf(dragged)->IconImage;
  scene_.CapturePointer(icon);
  dragger_->StartDrag(dragged);
  EXPECT_EQ(scene_.Captured(), icon);
  // Right of the second child's icon, in the panel's first row: after it.
  const scene::PointF second = IconCentre(1);
  // One icon size right of the second icon's centre is past that icon's edge. Only x comes from
  // the page's slot, since the folder uses the same columns; y is taken from the panel's content
  // top to land in its first row.
  host_.pointer = {second.x + grid_->Metrics().icon_size, static_cast<float>(panel_->OpenFolderGeometry().content_top) + 30};
  ManualTimers::Tick(dragger_->tmDrag());
  ManualTimers::Tick(dragger_->tmMoveicon());
  EXPECT_EQ(scene_.Captured(), icon);
  dragger_->EndDrag(DragEndCause::Release);
  EXPECT_EQ(dragged.index, 1);
  EXPECT_TRUE(panel_->FolderOpen());
  const std::string& xml = Saved();
  // Takes the start tag around the given text, so the index is found wherever it stands among the
  // attributes. A missing index counts as 0. The 7 skips index=" including the quote, and stoi
  // stops at the closing one.
  auto index_in_file = [&](const std::string& text) {
    const auto at = xml.find("text=\"" + text + "\"");
    const std::string element = xml.substr(xml.rfind('<', at), xml.find('>', at) - xml.rfind('<', at));
    const auto i = element.find("index=\"");
    return i == std::string::npos ? 0 : std::stoi(element.substr(i + 7));
  };
  // The first child was dropped behind the second, so the file must read box.1, box.0, box.2.
  EXPECT_EQ(index_in_file("box.1"), 0);
  EXPECT_EQ(index_in_file("box.0"), 1);
  EXPECT_EQ(index_in_file("box.2"), 2);
}

}  // namespace
}  // namespace nimbril
