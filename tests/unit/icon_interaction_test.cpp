/*
 * Exercises pointer input on icons and background, edit mode, the click effect and deletion, from
 * a simulated press down to the saved XML. Load writes items into an in-memory file, opens the
 * real store on it, lays out the pages and binds a real IconInteraction to them; presses then go
 * through the scene's own hit testing. Fakes record what would leave this part of the program:
 * starts, drags, folder calls, menus, questions and hides. The clock and the timers are moved by
 * hand, so a long press or a deferred delete takes effect where a test ticks its timer. Hooks in
 * the fake services run code in the middle of a question or a wait, to show what happens when the
 * item list changes under a running delete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_store.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "usage/usage_counts.h"
#include "view/folder_hooks.h"
#include "view/icon_drag.h"
#include "view/icon_interaction.h"
#include "view/icon_menus.h"
#include "view/interaction_services.h"
#include "view/item_scene.h"
#include "view/item_start.h"
#include "view/page_arrange.h"
#include "view/random_source.h"

namespace nimbril {
namespace {

class MemoryFiles final : public ItemsFileAccess {
 public:
  std::map<std::wstring, std::string> files;
  bool FileExists(const std::wstring& p) override { return files.count(p) > 0; }
  // at() throws for an unknown path, so a caller has to ask FileExists first.
  ReadResult ReadFile(const std::wstring& p) override { return {files.at(p), false}; }
  bool WriteFileAtomic(const std::wstring& p, std::string_view b) override {
    files[p] = std::string(b);
    // Counting writes lets a test tell an untouched file from one rewritten with the same content.
    ++writes;
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }
  int writes = 0;
};

// Answers for the launcher and keeps a record of what it was asked. The two hooks run inside
// Confirm and Wait, which is how a test changes items while a delete is half done.
class FakeServices final : public InteractionServices {
 public:
  explicit FakeServices(scene::ManualClock& clock, scene::Scene& scene) : clock_(clock), scene_(scene) {}
  bool LauncherShowing() const override { return true; }
  bool EffectRunning() const override { return effect_running; }
  bool DeskMode() const override { return desk_mode; }
  void HideLauncher() override { ++hides; }
  bool Confirm(const std::wstring& text) override {
    questions.push_back(text);
    // Runs after the question is recorded and before the answer is given. The hook stays set, so a
    // hook that deletes something must turn confirmation off first or it would be entered again.
    if (during_confirm) during_confirm();
    return answer_ok;
  }
  // The brackets mark text that went through translation, so a test can tell it from a raw string
  // and from the item's name beside it.
  std::wstring Translate(std::wstring_view text) override { return L"[" + std::wstring(text) + L"]"; }
  void Wait(std::uint32_t ms) override {
    clock_.Advance(ms / 1000.0);
    scene_.Advance(clock_.NowSeconds());
    if (during_wait) {
      // The hook is taken out and cleared before it runs. It may start a delete that waits again,
      // and a hook still in place would then call itself without end. The explicit null is needed
      // because a moved-from function object is not guaranteed to be empty.
      auto once = std::move(during_wait);
      during_wait = nullptr;
      once();
    }
  }
  raster::SharedBitmap LoadCloseBoxPicture() override {
    ++close_box_loads;
    // Makes a new bitmap per call, so two close boxes with the same bitmap pointer must share one
    // load.
    return raster::SharedBitmap::Publish(raster::Bitmap(22, 22));
  }
  void RetireItemIcon(const TscItemData& item) override { retired.push_back(item.text); }
  void SaveDisableIconDragMove(bool on) override { saved_drag_setting.push_back(on); }

  bool effect_running = false;
  bool desk_mode = false;
  bool answer_ok = true;
  int hides = 0;
  int close_box_loads = 0;
  std::vector<std::wstring> questions;
  std::vector<std::wstring> retired;
  std::vector<bool> saved_drag_setting;
  std::function<void()> during_confirm;
  std::function<void()> during_wait;

 private:
  scene::ManualClock& clock_;
  scene::Scene& scene_;
};

class RecordingStart final : public ItemStart {
 public:
  void StartItem(TscItemData& item, bool ctrl) override { started.push_back({item.text, ctrl}); }
  void StartSearchResult(TscItemData& item, bool ctrl) override { started.push_back({item.text, ctrl}); }
  std::vector<std::pair<std::wstring, bool>> started;
};

// Not available by default, so moving a held icon is a swipe; a test that wants a drag sets
// available first.
class TestDrag final : public IconDrag {
 public:
  bool Available() const override { return available; }
  void StartDrag(TscItemData& item) override { starts.push_back(item.text); }
  void ContinueDrag() override {}
  void EndDrag(DragEndCause cause) override { ends.push_back(cause); }
  void StopDragTimer() override {}
  bool available = false;
  std::vector<std::wstring> starts;
  std::vector<DragEndCause> ends;
};

// Keeps two ways of closing apart: closes counts an ordinary close, forgotten names a folder that
// is about to go. Toggling is only recorded, so a test sets open itself to have an open folder.
class TestFolders final : public FolderHooks {
 public:
  TscItemData* OpenFolder() override { return open; }
  void ToggleFolder(TscItemData& folder) override { toggled.push_back(folder.text); }
  void CloseFolder() override {
    ++closes;
    open = nullptr;
  }
  void ReflowOpenFolder() override { ++reflows; }
  void ForgetFolder(TscItemData& folder) override {
    forgotten.push_back(folder.text);
    // Forgetting some other folder must leave the open one alone.
    if (open == &folder) open = nullptr;
  }
  TscItemData* open = nullptr;
  std::vector<std::wstring> forgotten;
  std::vector<std::wstring> toggled;
  int closes = 0;
  int reflows = 0;
};

class CountingMenus final : public IconMenus {
 public:
  void OpenIconMenu() override { ++icon_menus; }
  void OpenMainMenu() override { ++main_menus; }
  int icon_menus = 0;
  int main_menus = 0;
};

class StoreArrangeHost final : public ArrangeHost {
 public:
  explicit StoreArrangeHost(ItemsStore& store) : store_(store) {}
  bool LauncherShowing() const override { return true; }
  // Passes the arranger's save on to the real store, so a new arrangement reaches the in-memory
  // file.
  void SaveItemsIfModified() override { (void)store_.SaveItemsIfModified(); }

 private:
  ItemsStore& store_;
};

// Answers from a list, round and round.
class ScriptedRandom final : public RandomSource {
 public:
  // Ten calls of Below(10) on a new object give 0 to 9 in turn, which makes shares exact instead
  // of random. For n of zero or less it returns 0 and does not move on.
  int Below(int n) override { return n > 0 ? next_++ % n : 0; }

 private:
  int next_ = 0;
};

// Holds the whole chain from file to input handling. Tests that load more than once clear the
// items and reset interaction_ themselves, because Load does neither.
class Interaction : public GridFixture {
 protected:
  Interaction() : services_(clock_, scene_) {}
  ~Interaction() override {
    interaction_.reset();
    arranger_.reset();
    // Uses the store's document, which still exists here: members are destroyed after the
    // destructor body.
    ClearItems(items_, store_.document());
  }

  // The order is fixed by what each step needs: the store is opened before items are read from its
  // document, pages are laid out before the arranger and interaction are built on them, and input
  // is bound last, when the icons exist.
  void Load(const std::string& body) {
    files_.files[L"items.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><shortcuts>" + body + "</shortcuts>";
    ASSERT_EQ(store_.Open(nullptr), ItemsOpenResult::kLoaded);
    LoadRootItemsFrom(store_.document(), &timers_);
    LayOutPages(store_.document());
    grid_->PlaceSearchBox(true);
    arranger_ = std::make_unique<PageArranger>(*grid_, items_, store_.document(), settings_, ranking_,
                                               arrange_host_);
    interaction_ = std::make_unique<IconInteraction>(
        InteractionParts{*grid_, items_, store_, settings_, overlays_, folders_, menus_, drag_, starter_,
                         *arranger_, services_, random_},
        &timers_);
    grid_->SetItemInputBinder(interaction_.get());
    interaction_->BindAll();
    scene_.Advance(0);
  }

  bool Listed(const std::wstring& text) const {
    for (const auto& e : items_) {
      if (e.item->text == text) return true;
      // Looks one level down as well, so a child inside a folder counts as listed.
      for (const auto& c : e.item->Children) {
        if (c.item->text == text) return true;
      }
    }
    return false;
  }
  static scene::PointF CentreOf(const scene::Node& node) {
    const scene::RectF b = node.ScreenBounds();
    return {b.left + b.Width() / 2, b.top + b.Height() / 2};
  }
  scene::PointF IconPoint(const std::wstring& text) { return CentreOf(*SceneOf(ItemNamed(text))->IconImage); }
  scene::PointF EmptyPoint() {
    const scene::PointF p{1800, 1000};
    // Makes sure that no icon covers the point, so a change of layout shows up here and not as a
    // puzzling failure in a background test.
    EXPECT_EQ(scene_.HitTest(p), &grid_->PagesContainer());
    return p;
  }

  // Takes an absolute time and moves clock and scene together, so press lengths and animations
  // agree.
  void At(double seconds) {
    clock_.Set(seconds);
    scene_.Advance(seconds);
  }
  void Press(scene::PointF p, scene::KeyModifiers mods = {}, scene::PointerButton b = scene::PointerButton::Left) {
    scene_.PointerDown(p, b, mods);
  }
  // The offset is from the point given, normally the press, and not from the last move; two moves
  // of 50 and 100 end 100 px away.
  void MoveBy(scene::PointF from, float dx, float dy = 0) { scene_.PointerMove({from.x + dx, from.y + dy}, {}); }
  void Release(scene::PointF p, scene::KeyModifiers mods = {}, scene::PointerButton b = scene::PointerButton::Left) {
    scene_.PointerUp(p, b, mods);
  }
  // A full click at p held for ms milliseconds.
  void ClickFor(scene::PointF p, double ms, scene::KeyModifiers mods = {}) {
    // The press begins at second 10 in any call, so repeated clicks set the clock back; what
    // counts is the difference between the two times.
    At(10);
    Press(p, mods);
    At(10 + ms / 1000.0);
    Release(p, mods);
  }

  static std::string TwoPages() { return Item(0, 0, "a") + Item(0, 1, "b") + Item(1, 0, "c"); }

  MemoryFiles files_;
  // Declared after files_, which it is constructed with, and before arrange_host_, which is
  // constructed with it.
  ItemsStore store_{files_, L"items.xml"};
  FakeServices services_;
  RecordingStart starter_;
  TestDrag drag_;
  TestFolders folders_;
  CountingMenus menus_;
  ScriptedRandom random_;
  UsageRanking ranking_;
  StoreArrangeHost arrange_host_{store_};
  std::unique_ptr<PageArranger> arranger_;
  std::unique_ptr<IconInteraction> interaction_;
};


// ---- Clicks and long presses --------------------------------------------------

TEST_F(Interaction, OnlyAPressShorterThan400msStartsTheItem) {
  struct Case {
    double ms;
    bool starts;
  };
  // The limit itself is already too long. No case enters edit mode, not even 450 ms, since that is
  // the work of tmDownEdit, which is not ticked here.
  for (const Case c : {Case{399, true}, Case{400, false}, Case{450, false}}) {
    SCOPED_TRACE(c.ms);
    starter_.started.clear();
    Load(TwoPages());
    ClickFor(IconPoint(L"a"), c.ms);
    EXPECT_EQ(starter_.started.size(), c.starts ? 1u : 0u);
    EXPECT_FALSE(interaction_->EditMode());
    EXPECT_FALSE(interaction_->tmDownEdit().Enabled());
    EXPECT_EQ(interaction_->State().PressedIcon, 0u);
    EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->ItemLayer->Opacity(), 1.0f);
    ClearItems(items_, store_.document());
    // Load replaces the arranger before it builds a new interaction, so the old interaction has to
    // be gone by then.
    interaction_.reset();
  }
}

TEST_F(Interaction, CtrlComesFromTheClickItself) {
  Load(TwoPages());
  scene::KeyModifiers ctrl;
  ctrl.ctrl = true;
  ClickFor(IconPoint(L"b"), 100, ctrl);
  ASSERT_EQ(starter_.started.size(), 1u);
  EXPECT_EQ(starter_.started[0].first, L"b");
  // The flag arrives with the pointer event's modifiers; no keyboard state is set anywhere in the
  // test.
  EXPECT_TRUE(starter_.started[0].second);
}

TEST_F(Interaction, PressDimsTheIconAndArmsTheLongPress) {
  Load(TwoPages());
  At(1);
  Press(IconPoint(L"a"));
  EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->ItemLayer->Opacity(), 0.8f);
  EXPECT_TRUE(interaction_->tmDownEdit().Enabled());
  EXPECT_EQ(interaction_->tmDownEdit().Interval(), 1000u);
  // The press is remembered by item id and not by pointer; 0 means that nothing is pressed.
  EXPECT_EQ(interaction_->State().PressedIcon, ItemNamed(L"a").id);
  EXPECT_TRUE(grid_->Guard().Active());
}

TEST_F(Interaction, HeldPressMovedByPixelsDragsAndEntersEditMode) {
  struct Case {
    float px;
    bool drags;
    bool edit_mode;
  };
  // Exactly 3 px starts a drag and still counts as holding still.
  for (const Case c : {Case{2, false, true}, Case{3, true, true}, Case{4, true, false}}) {
    SCOPED_TRACE(c.px);
    Load(TwoPages());
    drag_.available = true;
    drag_.starts.clear();
    const scene::PointF p = IconPoint(L"a");
    At(1);
    Press(p);
    MoveBy(p, c.px, c.px);
    At(2);
    ManualTimers::Tick(interaction_->tmDownEdit());
    EXPECT_EQ(drag_.starts.size(), c.drags ? 1u : 0u);
    EXPECT_EQ(interaction_->EditMode(), c.edit_mode);
    EXPECT_FALSE(interaction_->tmDownEdit().Enabled());
    // Edit mode is left while the items still exist, before they are cleared for the next case.
    interaction_->SetEditMode(false);
    ClearItems(items_, store_.document());
    interaction_.reset();
  }
}

TEST_F(Interaction, LongPressWithoutDragEntersEditModeAndReleaseStartsNothing) {
  Load(TwoPages());
  const scene::PointF p = IconPoint(L"b");
  At(1);
  Press(p);
  At(2);
  ManualTimers::Tick(interaction_->tmDownEdit());
  EXPECT_TRUE(interaction_->EditMode());
  // The press was held for a second and has already done its work, so letting go must neither
  // start b nor end edit mode.
  Release(p);
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(interaction_->EditMode());
}

TEST_F(Interaction, LostCaptureIsAReleaseWithoutAction) {
  Load(TwoPages());
  drag_.available = true;
  const scene::PointF p = IconPoint(L"a");
  At(1);
  Press(p);
  MoveBy(p, 10);  // a drag began
  // Losing the capture must undo what the press set up: the timer, the remembered icon, the button
  // state, the dimming and the running drag.
  scene_.CaptureLost();
  EXPECT_FALSE(interaction_->tmDownEdit().Enabled());
  EXPECT_EQ(interaction_->State().PressedIcon, 0u);
  EXPECT_FALSE(interaction_->State().LeftDown);
  ASSERT_EQ(drag_.ends.size(), 1u);
  EXPECT_EQ(drag_.ends[0], DragEndCause::CaptureLost);
  EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->ItemLayer->Opacity(), 1.0f);
  // A later release elsewhere neither starts the item nor enters edit mode.
  At(2);
  ManualTimers::Tick(interaction_->tmDownEdit());
  Release({5, 5});
  EXPECT_FALSE(interaction_->EditMode());
  EXPECT_TRUE(starter_.started.empty());
}

TEST_F(Interaction, RightPressOpensTheIconMenuForThatIcon) {
  Load(TwoPages());
  const scene::PointF p = IconPoint(L"b");
  Press(p, {}, scene::PointerButton::Right);
  Release(p, {}, scene::PointerButton::Right);
  EXPECT_EQ(menus_.icon_menus, 1);
  // The menu itself is not told which icon it is for, so ContextItem has to name it.
  EXPECT_EQ(interaction_->ContextItem(), &ItemNamed(L"b"));
  EXPECT_TRUE(starter_.started.empty());
  const scene::PointF bg = EmptyPoint();
  Press(bg, {}, scene::PointerButton::Right);
  Release(bg, {}, scene::PointerButton::Right);
  EXPECT_EQ(menus_.main_menus, 1);
}

// ---- Swipes -------------------------------------------------------------------

TEST_F(Interaction, BackgroundSwipeFlipsWhenQuickOrFarElseSnaps) {
  struct Case {
    float dx;
    double ms;
    int page;
  };
  // The threshold is 2 x 60 + 100 = 220 px.
  for (const Case c : {Case{-100, 250, 1}, Case{-100, 350, 0}, Case{-230, 900, 1}, Case{-100, 300, 1}}) {
    SCOPED_TRACE(testing::Message() << c.dx << " px " << c.ms << " ms");
    Load(TwoPages());
    const scene::PointF p = EmptyPoint();
    // Read before the press, because the pages follow the pointer pixel for pixel from this
    // position.
    const float start_x = grid_->PagesContainer().X();
    At(1);
    Press(p);
    MoveBy(p, c.dx);
    EXPECT_FLOAT_EQ(grid_->PagesContainer().X(), start_x + c.dx);
    At(1 + c.ms / 1000.0);
    Release({p.x + c.dx, p.y});
    // The current page changes at the release while the slide is still running; the container
    // reaches -1920 times the page only once the time has passed.
    EXPECT_EQ(grid_->CurrentPage(), c.page);
    EXPECT_TRUE(grid_->SlideAnimation().IsRunning());
    At(5);
    EXPECT_FLOAT_EQ(grid_->PagesContainer().Left(), -1920.0f * c.page);
    // A swipe that snaps back must not be taken for a click on the background, which would hide
    // the launcher.
    EXPECT_EQ(services_.hides, 0);
    ClearItems(items_, store_.document());
    interaction_.reset();
  }
}

TEST_F(Interaction, IconSwipeWithoutDraggingFlipsWhenQuickElseSnapsUnderAThird) {
  struct Case {
    float dx;
    double ms;
    int page;
  };
  // A third of the 1920 px page is 640 px.
  for (const Case c : {Case{-500, 600, 0}, Case{-500, 300, 1}, Case{-700, 600, 1}}) {
    SCOPED_TRACE(testing::Message() << c.dx << " px " << c.ms << " ms");
    Load(TwoPages());
    const scene::PointF p = IconPoint(L"b");
    At(1);
    Press(p);
    MoveBy(p, c.dx / 2);
    // Measured from the press again, so the swipe totals dx and not one and a half times as much.
    MoveBy(p, c.dx);
    At(1 + c.ms / 1000.0);
    Release({p.x + c.dx, p.y});
    EXPECT_EQ(grid_->CurrentPage(), c.page);
    EXPECT_TRUE(starter_.started.empty());
    EXPECT_TRUE(drag_.starts.empty());
    At(5);
    EXPECT_FLOAT_EQ(grid_->PagesContainer().Left(), -1920.0f * c.page);
    ClearItems(items_, store_.document());
    interaction_.reset();
  }
}

TEST_F(Interaction, BackgroundClickHidesLeavesEditModeOrStaysInDeskMode) {
  Load(TwoPages());
  const scene::PointF p = EmptyPoint();
  ClickFor(p, 100);
  EXPECT_EQ(services_.hides, 1);
  interaction_->SetEditMode(true);
  // In edit mode the click is used up by leaving that mode, so the hide count stays at 1.
  ClickFor(p, 100);
  EXPECT_FALSE(interaction_->EditMode());
  EXPECT_EQ(services_.hides, 1);
  services_.desk_mode = true;
  ClickFor(p, 100);
  EXPECT_EQ(services_.hides, 1);
}

TEST_F(Interaction, BackgroundMoveTakesTheSearchBoxOffThePage) {
  Load(TwoPages());
  ASSERT_EQ(grid_->pnlSbox().Parent(), grid_->PageLayer(0));
  const scene::PointF p = EmptyPoint();
  Press(p);
  MoveBy(p, -50);
  // The pages slide under the pointer, and a box still parented to page 0 would slide away with
  // them.
  EXPECT_NE(grid_->pnlSbox().Parent(), grid_->PageLayer(0));
}

// ---- Starting an item ---------------------------------------------------------

TEST_F(Interaction, ActivateItemTogglesFoldersDoesNothingInEditModeAndPlaysTheEffect) {
  Load(Item(0, 0, "a") + "<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"1\"/>");
  interaction_->ActivateItem(ItemNamed(L"box"), false);
  EXPECT_EQ(folders_.toggled, std::vector<std::wstring>{L"box"});

  interaction_->SetEditMode(true);
  interaction_->ActivateItem(ItemNamed(L"box"), false);  // a folder opens in edit mode too
  EXPECT_EQ(folders_.toggled.size(), 2u);
  interaction_->ActivateItem(ItemNamed(L"a"), false);
  // An icon in edit mode neither starts nor plays the effect, unlike the folder above.
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_FALSE(interaction_->imgClickScaleAni().Visible());

  interaction_->SetEditMode(false);
  At(1);
  interaction_->ActivateItem(ItemNamed(L"a"), false);
  ASSERT_EQ(starter_.started.size(), 1u);
  scene::Node& copy = interaction_->imgClickScaleAni();
  EXPECT_TRUE(copy.Visible());
  // The copy hangs under the root and not under the icon's page, which lets it outlive the page
  // and the item.
  EXPECT_EQ(copy.Parent(), &grid_->RootMain());
  EXPECT_EQ(interaction_->tmClickScaleAni().Interval(), 200u);
  EXPECT_TRUE(interaction_->tmClickScaleAni().Enabled());
  // Over the icon it copies.
  const scene::PointF icon = IconPoint(L"a");
  const scene::PointF at = CentreOf(copy);
  EXPECT_NEAR(at.x, CentreOf(*SceneOf(ItemNamed(L"a"))->ItemLayer).x, 0.5);
  // The tolerance is wide because the copy follows the whole item layer, while this point is the
  // centre of the icon within it.
  EXPECT_LT(std::fabs(at.y - icon.y), 200);
  At(1.1);
  // Half of the 200 ms has passed since second 1, so the opacity is down to one half.
  EXPECT_NEAR(copy.ScaleX(), 1.75, 0.01);
  EXPECT_NEAR(copy.Opacity(), 0.5, 0.01);
  At(1.2);
  // The timer ends the effect: it hides the copy and puts the scale back to 1, so that the next
  // effect starts from a normal size.
  ManualTimers::Tick(interaction_->tmClickScaleAni());
  EXPECT_FALSE(copy.Visible());
  EXPECT_FLOAT_EQ(copy.ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(copy.Opacity(), 0.0f);
  EXPECT_FALSE(interaction_->tmClickScaleAni().Enabled());
}

TEST_F(Interaction, ClickEffectOffOrBrokenDurationPlaysNothing) {
  // NaN is false in every ordered comparison, so a test for "zero or less" would let it through;
  // it has to be turned away as well.
  for (const float duration : {0.2f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    for (const bool enabled : {true, false}) {
      SCOPED_TRACE(testing::Message() << duration << " " << enabled);
      Load(TwoPages());
      settings_.EnabledClickScaleAni = enabled;
      settings_.ClickScaleAniDur = duration;
      interaction_->ActivateItem(ItemNamed(L"a"), false);
      const bool plays = enabled && duration == 0.2f;
      EXPECT_EQ(interaction_->imgClickScaleAni().Visible(), plays);
      EXPECT_EQ(interaction_->tmClickScaleAni().Enabled(), plays);
      // The start does not depend on the effect: the item starts once in all eight combinations.
      EXPECT_EQ(starter_.started.size(), 1u);
      starter_.started.clear();
      ClearItems(items_, store_.document());
      interaction_.reset();
    }
  }
}

TEST_F(Interaction, ClickEffectOutlivesItsPageLayer) {
  Load(TwoPages());
  interaction_->ActivateItem(ItemNamed(L"c"), false);
  // A reload frees the items, then their page layers.
  ClearItems(items_, store_.document());
  // Item c sits on page 1, whose layer goes here while the effect is still running. The timer tick
  // below then has to finish on the copy alone.
  grid_->DestroyPageLayers();
  At(1);
  ManualTimers::Tick(interaction_->tmClickScaleAni());
  EXPECT_FALSE(interaction_->imgClickScaleAni().Visible());
}

// ---- Edit mode ----------------------------------------------------------------

TEST_F(Interaction, EditModeJigglesSixInTenLeftFirstAndShowsSharedCloseBoxes) {
  std::string body;
  for (int i = 0; i < 10; ++i) body += Item(0, i, "i" + std::to_string(i));
  Load(body);
  interaction_->SetEditMode(true);
  int left_first = 0;
  const raster::Bitmap* picture = nullptr;
  for (const auto& e : items_) {
    ItemScene& o = *SceneOf(*e.item);
    EXPECT_TRUE(o.JiggleAnimation->IsRunning());
    // The jiggle swings between -3 and 3 degrees, and the start value tells which side comes
    // first. The scripted numbers make the share exactly six of ten.
    if (o.JiggleAnimation->start_value == -3) {
      EXPECT_EQ(o.JiggleAnimation->stop_value, 3);
      ++left_first;
    } else {
      EXPECT_EQ(o.JiggleAnimation->start_value, 3);
      EXPECT_EQ(o.JiggleAnimation->stop_value, -3);
    }
    EXPECT_TRUE(o.CloseBox->Visible());
    if (!picture) picture = o.CloseBox->Bitmap().get();
    EXPECT_EQ(o.CloseBox->Bitmap().get(), picture);
  }
  EXPECT_EQ(left_first, 6);
  EXPECT_EQ(services_.close_box_loads, 1);

  // Stops the jiggle at some angle in mid-swing; a quarter of a second later the layers must be
  // upright again.
  At(1.05);
  interaction_->SetEditMode(false);
  for (const auto& e : items_) {
    ItemScene& o = *SceneOf(*e.item);
    EXPECT_FALSE(o.JiggleAnimation->IsRunning());
    EXPECT_FALSE(o.CloseBox->Visible());
  }
  At(1.3);
  for (const auto& e : items_) EXPECT_FLOAT_EQ(SceneOf(*e.item)->ItemLayer->RotateAngle(), 0.0f);
  interaction_->SetEditMode(true);
  // The picture is kept after edit mode ends, so entering again loads nothing.
  EXPECT_EQ(services_.close_box_loads, 1);
}

TEST_F(Interaction, EditModeReachesTheOpenFoldersChildren) {
  Load("<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"0\"><item text=\"x\" path=\"C:\\\\x.exe\"/></item>");
  // Set by hand, since the fake does not open a folder when toggled. Child x is not a top-level
  // item, so edit mode must reach it through the open folder.
  folders_.open = &ItemNamed(L"box");
  interaction_->SetEditMode(true);
  EXPECT_TRUE(SceneOf(ItemNamed(L"x"))->CloseBox->Visible());
}

TEST_F(Interaction, HidingEndsTheDragFirstThenEditModeThenClearsThePress) {
  Load(TwoPages());
  drag_.available = true;
  const scene::PointF p = IconPoint(L"a");
  At(1);
  Press(p);
  At(2);
  ManualTimers::Tick(interaction_->tmDownEdit());
  // The icon is still held after edit mode began, and moving it now starts a drag, so hiding meets
  // both at once.
  MoveBy(p, 20);
  ASSERT_EQ(drag_.starts.size(), 1u);
  // Ends the drag and edit mode; what is left of the press is cleared by AfterHide, which must
  // follow.
  interaction_->BeforeHide();
  ASSERT_EQ(drag_.ends.size(), 1u);
  EXPECT_EQ(drag_.ends[0], DragEndCause::Hide);
  EXPECT_FALSE(interaction_->EditMode());
  interaction_->AfterHide();
  EXPECT_FALSE(interaction_->State().LeftDown);
  EXPECT_EQ(interaction_->State().PressedIcon, 0u);
  EXPECT_FALSE(interaction_->tmDownEdit().Enabled());
  EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->ItemLayer->Opacity(), 1.0f);
}

TEST_F(Interaction, DisableIconDragMoveTogglesAndSaves) {
  Load(TwoPages());
  interaction_->DisableIconDragMove1Click();
  EXPECT_TRUE(settings_.DisableIconDragMove);
  interaction_->DisableIconDragMove1Click();
  // Both clicks are saved, with the new value each time.
  EXPECT_EQ(services_.saved_drag_setting, (std::vector<bool>{true, false}));
}

TEST_F(Interaction, HoverShowsCaptionsOnlyWhenCaptionsAreOffAndHoverIsOn) {
  struct Case {
    bool show_caption;
    bool on_hover;
    bool toggles;
  };
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
    Load(TwoPages());
    settings_.ShowShortcutCaption = c.show_caption;
    settings_.ShowShortcutCaptionWhenMouseEnter = c.on_hover;
    scene::TextNode& caption = *SceneOf(ItemNamed(L"a"))->CaptionText;
    // Load laid the items out before the settings changed, so the caption is brought into line by
    // hand.
    caption.SetVisible(c.show_caption);
    scene_.PointerMove(IconPoint(L"a"), {});
    EXPECT_EQ(caption.Visible(), c.show_caption || c.toggles);
    scene_.PointerMove(EmptyPoint(), {});
    // Leaving the icon returns to what the setting says, so a caption that is shown permanently
    // must survive the hover.
    EXPECT_EQ(caption.Visible(), c.show_caption);
    ClearItems(items_, store_.document());
    interaction_.reset();
  }
}

// ---- Deleting -----------------------------------------------------------------

class Deleting : public Interaction {
 protected:
  // Edit mode comes first because the boxes are hidden outside it. The hit test proves that the
  // press will reach the box and not the icon below. The click only arms tmdelicon; the test has
  // to tick it for the delete to run.
  void ClickCloseBox(const std::wstring& text) {
    interaction_->SetEditMode(true);
    const scene::PointF p = CentreOf(*SceneOf(ItemNamed(text))->CloseBox);
    ASSERT_EQ(scene_.HitTest(p), SceneOf(ItemNamed(text))->CloseBox);
    Press(p);
    EXPECT_FLOAT_EQ(SceneOf(ItemNamed(text))->CloseBox->Opacity(), 0.8f);
    Release(p);
  }
};

TEST_F(Deleting, CloseBoxAsksWithTheTranslatedTextAndOkRemovesTheItem) {
  Load(TwoPages() + "<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"2\"/>");
  ClickCloseBox(L"b");
  ASSERT_TRUE(interaction_->tmdelicon().Enabled());
  EXPECT_TRUE(services_.questions.empty());  // deferred out of the close box's own event
  ManualTimers::Tick(interaction_->tmdelicon());
  EXPECT_EQ(services_.questions, std::vector<std::wstring>{L"[Delete Shortcut] \"b\"?"});
  EXPECT_FALSE(Listed(L"b"));
  EXPECT_EQ(services_.retired, std::vector<std::wstring>{L"b"});
  const std::string saved = files_.files[L"items.xml"];
  EXPECT_EQ(saved.find("text=\"b\""), std::string::npos);
  // Checks that a is still saved, so an empty or broken file cannot pass for a successful delete.
  EXPECT_NE(saved.find("text=\"a\""), std::string::npos);
  // The gap closes: the folder moves up into b's slot.
  EXPECT_EQ(ItemNamed(L"box").index, 1);

  interaction_->DeleteWithConfirmation(ItemNamed(L"box"));
  EXPECT_EQ(services_.questions.back(), L"[Delete Folder] \"box\"?");
  EXPECT_FALSE(Listed(L"box"));
  EXPECT_EQ(services_.retired.size(), 1u);  // a folder has no cached icon to keep
}

TEST_F(Deleting, CancelLeavesItemAndDocumentAlone) {
  Load(TwoPages());
  const std::string before = files_.files[L"items.xml"];
  // Taken before the click, so that entering edit mode is covered too: neither it nor the
  // cancelled delete may write the file.
  const int writes = files_.writes;
  services_.answer_ok = false;
  ClickCloseBox(L"a");
  ManualTimers::Tick(interaction_->tmdelicon());
  EXPECT_EQ(services_.questions.size(), 1u);
  EXPECT_TRUE(Listed(L"a"));
  EXPECT_EQ(files_.writes, writes);
  EXPECT_EQ(files_.files[L"items.xml"], before);
  // The icon must react to the pointer again once the question has been cancelled.
  EXPECT_TRUE(SceneOf(ItemNamed(L"a"))->IconImage->HitTest());
}

TEST_F(Deleting, NoQuestionWhenConfirmationIsOff) {
  Load(TwoPages());
  settings_.ShowConfirmWhenDeleteShortcut = false;
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_FALSE(Listed(L"a"));
}

TEST_F(Deleting, ReleaseOutsideTheCloseBoxDeletesNothing) {
  Load(TwoPages());
  interaction_->SetEditMode(true);
  const scene::PointF p = CentreOf(*SceneOf(ItemNamed(L"a"))->CloseBox);
  Press(p);
  Release({p.x + 40, p.y + 40});
  EXPECT_FALSE(interaction_->tmdelicon().Enabled());
  EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->CloseBox->Opacity(), 1.0f);
}

TEST_F(Deleting, DeferredDeleteOfAVanishedItemDoesNothing) {
  Load(TwoPages());
  ClickCloseBox(L"a");
  settings_.ShowConfirmWhenDeleteShortcut = false;
  // Removes the item by another route while the close box's delete is still waiting for its timer.
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  ASSERT_FALSE(Listed(L"a"));
  // Turned on again so that a delete still going ahead would show itself by asking.
  settings_.ShowConfirmWhenDeleteShortcut = true;
  ManualTimers::Tick(interaction_->tmdelicon());
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_TRUE(Listed(L"b"));
}

TEST_F(Deleting, ItemGoneWhileTheQuestionWasOpenIsLeftAlone) {
  Load(TwoPages());
  services_.during_confirm = [this] {
    // Without this the inner delete would ask as well, and its question would run this hook again.
    settings_.ShowConfirmWhenDeleteShortcut = false;
    interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  };
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  // The outer delete got its OK for an item that had gone by then; it has to notice that and must
  // not remove b or c instead.
  EXPECT_FALSE(Listed(L"a"));
  EXPECT_TRUE(Listed(L"b"));
  EXPECT_TRUE(Listed(L"c"));
}

TEST_F(Deleting, TopLevelItemDeletedWhileAFolderIsOpenLeavesTheList) {
  Load(Item(0, 0, "a") + "<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"1\"><item text=\"x\" path=\"C:\\\\x.exe\"/><item text=\"y\" path=\"C:\\\\y.exe\"/></item>");
  folders_.open = &ItemNamed(L"box");
  settings_.ShowConfirmWhenDeleteShortcut = false;
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  EXPECT_FALSE(Listed(L"a"));
  // Only the folder remains at the top level. The open panel stays open and is laid out again,
  // because its folder may have moved into the free slot.
  EXPECT_EQ(items_.size(), 1u);
  EXPECT_EQ(folders_.reflows, 1);
  EXPECT_EQ(folders_.closes, 0);
}

TEST_F(Deleting, LastButOneChildOfAnOpenFolderClosesIt) {
  Load("<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"0\"><item text=\"x\" path=\"C:\\\\x.exe\"/><item text=\"y\" path=\"C:\\\\y.exe\"/></item>");
  TscItemData& box = ItemNamed(L"box");
  folders_.open = &box;
  settings_.ShowConfirmWhenDeleteShortcut = false;
  interaction_->DeleteWithConfirmation(ItemNamed(L"x"));
  EXPECT_FALSE(Listed(L"x"));
  EXPECT_EQ(box.Children.size(), 1u);
  // With one child left the folder is closed by the ordinary route, and the folder and its last
  // child stay in the model.
  EXPECT_EQ(folders_.closes, 1);
  EXPECT_EQ(files_.files[L"items.xml"].find("text=\"x\""), std::string::npos);
}

// The open folder's own close box: the panel closes at once (no dissolving), then
// the folder goes, and nothing still names it as the open folder.
TEST_F(Deleting, TheOpenFolderClosesItsPanelAtOnceBeforeItGoes) {
  Load("<item text=\"box\" isFolder=\"1\" page=\"0\" index=\"0\"><item text=\"x\" path=\"C:\\\\x.exe\"/></item>" +
       Item(0, 1, "a"));
  folders_.open = &ItemNamed(L"box");
  settings_.ShowConfirmWhenDeleteShortcut = false;
  interaction_->DeleteWithConfirmation(ItemNamed(L"box"));
  EXPECT_EQ(folders_.forgotten, std::vector<std::wstring>{L"box"});
  EXPECT_EQ(folders_.open, nullptr);
  // The ordinary close is not used here; the folder is dropped through ForgetFolder, which also
  // clears the open pointer before the item is gone.
  EXPECT_EQ(folders_.closes, 0);
  EXPECT_FALSE(Listed(L"box"));
  EXPECT_FALSE(Listed(L"x"));
  EXPECT_EQ(files_.files[L"items.xml"].find("text=\"x\""), std::string::npos);
}

TEST_F(Deleting, ASecondDeleteDuringTheFirstRunsAfterIt) {
  Load(TwoPages());
  settings_.ShowConfirmWhenDeleteShortcut = false;
  // Fires while the removal of a is waiting for its animation. Both items have to be gone by the
  // time the outer call returns, and the file saved last must lack both.
  services_.during_wait = [this] { interaction_->DeleteWithConfirmation(ItemNamed(L"b")); };
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  EXPECT_FALSE(Listed(L"a"));
  EXPECT_FALSE(Listed(L"b"));
  EXPECT_TRUE(Listed(L"c"));
  const std::string saved = files_.files[L"items.xml"];
  EXPECT_EQ(saved.find("text=\"a\""), std::string::npos);
  EXPECT_EQ(saved.find("text=\"b\""), std::string::npos);
  EXPECT_NE(saved.find("text=\"c\""), std::string::npos);
}

TEST_F(Deleting, RemovalShrinksAndFadesTheLayer) {
  Load(TwoPages());
  settings_.ShowConfirmWhenDeleteShortcut = false;
  // Fetched beforehand, because the item can no longer be looked up by name once it is deleted.
  // The hook reads it during the wait, while the layer still exists.
  scene::Node* layer = SceneOf(ItemNamed(L"a"))->ItemLayer;
  // A value that no scale in the animation has, so the check fails if the hook is never run.
  float scale_mid = -1;
  services_.during_wait = [&] { scale_mid = layer->ScaleX(); };
  At(1);
  interaction_->DeleteWithConfirmation(ItemNamed(L"a"));
  // The scale goes from 1 to 0.01; half-way that is 1 - 0.99 * 0.5 = 0.505.
  EXPECT_NEAR(scale_mid, 1 - 0.99 * 0.5, 0.01);  // 100 of 200 ms
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

TEST_F(Interaction, SearchResultClickPlaysTheEffectOverItsIconWithoutShadow) {
  Load(TwoPages());
  At(1);
  Press(IconPoint(L"a"));
  scene::ImageNode& icon = *SceneOf(ItemNamed(L"b"))->IconImage;
  // Takes back the press on a without a release: the icon is no longer remembered and its dimming
  // ends.
  interaction_->ClearPressedIcon();
  EXPECT_EQ(interaction_->State().PressedIcon, 0u);
  EXPECT_FLOAT_EQ(SceneOf(ItemNamed(L"a"))->ItemLayer->Opacity(), 1.0f);
  // The icon of b serves as the clicked result. The copy takes the size and place of this single
  // image, not of a whole item layer with its caption.
  interaction_->PlayResultClickEffect(icon);
  scene::Node& copy = interaction_->imgClickScaleAni();
  EXPECT_TRUE(copy.Visible());
  EXPECT_FLOAT_EQ(copy.Width(), icon.Width());
  EXPECT_NEAR(CentreOf(copy).x, CentreOf(icon).x, 0.5);
  EXPECT_NEAR(CentreOf(copy).y, CentreOf(icon).y, 0.5);
  for (const auto& child : copy.Children()) {
    // The shadow is a child of the copy and may still be there from an icon effect, so it is
    // checked for being hidden, not for being absent.
    if (child->Name() == L"imgscalesd") EXPECT_FALSE(child->Visible());
  }
}

}  // namespace
}  // namespace nimbril
