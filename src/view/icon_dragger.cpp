#include "view/icon_dragger.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/launcher_settings.h"
#include "base/callback_guard.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "view/drag_icon_host.h"
#include "view/grid_rounding.h"
#include "view/interaction_services.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

// Sets a flag for the lifetime of a scope: the timers' tags and the drop's guard.
class Busy {
 public:
  explicit Busy(std::intptr_t& flag) : flag_(flag) { flag_ = 1; }
  ~Busy() { flag_ = 0; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  std::intptr_t& flag_;
};

void Restart(TXTimer& timer) {
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

}  // namespace

IconDragger::IconDragger(const IconDragParts& p, TimerHost* timers)
    : grid_(p.grid),
      items_(p.items),
      settings_(p.settings),
      arranger_(p.arranger),
      folders_(p.folders),
      host_(p.host),
      services_(p.services),
      tm_drag_(timers),
      tm_moveicon_(timers),
      tm_drag_page_(timers),
      tm_after_drop_(timers) {
  auto setup = [](TXTimer& timer, const wchar_t* name, std::uint32_t ms, auto tick) {
    timer.Name = name;
    timer.SetEnabled(false);
    timer.SetInterval(ms);
    timer.SetOnTimer([tick](TXTimer&) { GuardCallback(tick); });
  };
  setup(tm_drag_, L"tmDrag", kDragMs, [this] { OntmDrag(); });
  setup(tm_moveicon_, L"tmMoveicon", kMoveIconMs, [this] { OntmMoveicon(); });
  setup(tm_drag_page_, L"tmDragPage", kDragPageMs, [this] { OntmDragPage(); });
  setup(tm_after_drop_, L"tmAfterDrop", kAfterDropMs, [this] { OntmAfterDrop(); });
}

TscItemData* IconDragger::DraggedItem() {
  if (!dragged_id_ || !host_.DragIconVisible()) return nullptr;
  return FindItemById(items_, dragged_id_);
}

bool IconDragger::DragIconVisible() const { return host_.DragIconVisible(); }

scene::PointF IconDragger::PointerInWindow() const { return host_.PointerInWindow(); }

DropHit IconDragger::HitAtPointer() const {
  return HitTestDropSlot(grid_.Metrics(), host_.PointerInWindow(), grid_.CurrentPage() == 0, grid_.PageWidth());
}

// ---- Lifting off ------------------------------------------------------------

raster::SharedBitmap IconDragger::Snapshot(scene::Node& layer) {
  const int w = std::max(1, static_cast<int>(std::ceil(layer.Width())));
  const int h = std::max(1, static_cast<int>(std::ceil(layer.Height())));
  // Square, so the window's square keeps the picture's proportions.
  const int side = std::max(w, h);
  raster::Bitmap picture(side, side);
  if (picture.Empty()) return {};
  // The picture as the icon rests, not dimmed by the press.
  const float opacity = layer.Opacity();
  layer.SetOpacity(1);
  renderer_.RenderNode(layer, picture.View().Sub(IntRect::FromSize((side - w) / 2, (side - h) / 2, w, h)));
  layer.SetOpacity(opacity);
  return raster::SharedBitmap::Publish(std::move(picture));
}

void IconDragger::StartDrag(TscItemData& item) {
  if (dragged_id_ && dragged_id_ != item.id) {
    // A drag that never saw its end: its icon comes back first.
    if (TscItemData* former = FindItemById(items_, dragged_id_)) Reveal(*former);
  }
  dragged_id_ = 0;
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->ItemLayer) return;
  scene::Node& layer = *objects->ItemLayer;
  const int size = RoundHalfEven(kDragIconScale * std::max(layer.Width(), layer.Height()));
  if (!host_.ShowDragIcon(Snapshot(layer), size, kDragIconOpacity)) return;  // no window: no drag
  dragged_id_ = item.id;
  layer.SetVisible(false);
  KeepPointerCapture(item);  // a hidden node loses the pointer, and with it the release
  tm_drag_.SetEnabled(true);
}

void IconDragger::ContinueDrag() {
  if (dragged_id_) tm_drag_.SetEnabled(true);
}

void IconDragger::StopDragTimer() { tm_drag_.SetEnabled(false); }

void IconDragger::PauseDragTimers() {
  tm_drag_.SetEnabled(false);
  tm_moveicon_.SetEnabled(false);
}

void IconDragger::StopAllTimers() {
  tm_drag_.SetEnabled(false);
  tm_drag_page_.SetEnabled(false);
  tm_moveicon_.SetEnabled(false);
  tm_moveicon_.Tag = 0;
  GuardCallback([this] { folders_.StopDragOutWatch(); });
}

// ---- While dragging ---------------------------------------------------------

void IconDragger::OntmDrag() {
  if (!host_.DragIconVisible()) {
    StopAllTimers();
    return;
  }
  host_.FollowPointer();
  const scene::PointF p = host_.PointerInWindow();
  const TscItemData* dragged = DraggedItem();
  const bool in_folder = folders_.OpenFolder() != nullptr;
  if (in_folder) {
    const FolderDragGeometry g = folders_.OpenFolderGeometry();
    if (p.y < g.panel_top || p.y > g.panel_top + g.content_height) folders_.StartDragOutWatch();
  } else if (p.x <= kEdgePx || p.x >= grid_.PageWidth() - kEdgePx) {
    tm_drag_page_.SetEnabled(true);  // an enabled timer keeps its countdown
  }
  // One interval per tick: setting a new one restarts the countdown.
  tm_moveicon_.SetInterval(in_folder || (dragged && dragged->isFolder) ? kMoveIconFastMs : kMoveIconMs);
  tm_moveicon_.SetEnabled(true);
}

void IconDragger::OntmMoveicon() {
  if (tm_moveicon_.Tag) return;  // the arranging below may let this timer in again
  Busy busy(tm_moveicon_.Tag);
  LiveReorder();
}

void IconDragger::LiveReorder() {
  TscItemData* dragged = DraggedItem();
  if (!dragged) return;
  TscItemData* open = folders_.OpenFolder();
  const scene::PointF p = host_.PointerInWindow();
  KeepPointerCapture(*dragged);
  if (open && dragged->ParentFolder == open) {
    const int slot = HitTestFolderSlot(grid_.Metrics(), p, folders_.OpenFolderGeometry().content_top,
                                       grid_.PageWidth(), static_cast<int>(open->Children.size()));
    if (slot >= 0) folders_.ReorderFolderChild(*dragged, slot);
    return;
  }
  if (dragged->ParentFolder || !settings_.AutoArrangeIcons) return;
  const int page = grid_.CurrentPage();
  const DropHit hit = HitAtPointer();
  if (hit.slot < 0) return;
  // Over an icon nothing moves: the item under the pointer stays put as a possible
  // folder target (a dragged folder makes none, so it makes room at once).
  if (hit.on_icon && !dragged->isFolder && ItemAt(items_, page, hit.slot)) return;
  arranger_.InsertIntoPage(*dragged, page, hit.slot);
  KeepPointerCapture(*dragged);
}

// Hiding the dragged layer, or moving it to another page's layer or out of its
// folder, takes the pointer capture with it: the press still belongs to the dragged
// icon, which must see its release.
void IconDragger::KeepPointerCapture(TscItemData& dragged) {
  scene::Scene* scene = grid_.RootMain().GetScene();
  ItemScene* objects = SceneOf(dragged);
  if (scene && objects && objects->IconImage && !scene->Captured()) scene->CapturePointer(objects->IconImage);
}

void IconDragger::OntmDragPage() {
  tm_drag_page_.SetEnabled(false);
  if (tm_drag_page_.Tag || folders_.OpenFolder() || grid_.PageSlideRunning()) return;
  Busy busy(tm_drag_page_.Tag);
  const scene::PointF p = host_.PointerInWindow();
  if (p.x <= kEdgePx) {
    grid_.PreviousPage();
    return;
  }
  if (p.x < grid_.PageWidth() - kEdgePx) return;
  const int last = grid_.PageCount() - 1;
  if (grid_.CurrentPage() == last) {
    // A new page only when the dragged item would not be alone on the last one.
    const TscItemData* dragged = DraggedItem();
    int others = CountItemsOnPage(items_, last);
    if (dragged && !dragged->ParentFolder && dragged->page == last) --others;
    if (others >= 1) (void)grid_.AddPage();
  }
  grid_.NextPage();
}

// ---- The drop -----------------------------------------------------------------

void IconDragger::EndDrag(DragEndCause cause) {
  if (ending_) return;  // the drop's waits let a second end in
  ending_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{ending_};
  StopAllTimers();
  const std::uint64_t id = dragged_id_;
  TscItemData* dragged = id ? FindItemById(items_, id) : nullptr;
  int dropped_page = grid_.CurrentPage();
  bool into_folder = false;
  if (dragged && host_.DragIconVisible()) {
    into_folder = GuardCallback([&] { return Drop(*dragged, cause, &dropped_page); }, false);
  }
  dragged_id_ = 0;
  if (!into_folder && id) {
    // Whatever failed on the way (a step, the window), the icon is drawn again.
    if (TscItemData* item = FindItemById(items_, id)) {
      if (ItemScene* objects = SceneOf(*item); objects && objects->ItemLayer && !objects->ItemLayer->Visible()) {
        GuardCallback([&] { Reveal(*item); });
      }
    }
  }
  GuardCallback([this] { host_.HideDragIcon(); });
  if (into_folder) {
    // The page the item came from may have been left empty.
    if (grid_.PageCount() > 1) grid_.StartDeletePageTimer();
    return;
  }
  GuardCallback([&] { AfterDrop(dropped_page); });
}

bool IconDragger::Drop(TscItemData& dragged, DragEndCause cause, int* dropped_page) {
  scene::Scene* scene = grid_.RootMain().GetScene();
  if (ItemScene* objects = SceneOf(dragged); scene && objects && objects->ItemLayer) {
    const scene::Node* captured = scene->Captured();
    const scene::Node& layer = *objects->ItemLayer;
    if (captured && (captured == &layer || layer.IsAncestorOf(*captured) || captured == layer.Parent())) {
      scene->CapturePointer(nullptr);
    }
  }
  const int page = grid_.CurrentPage();
  const int per_page = grid_.Metrics().items_per_page;
  TscItemData* open = folders_.OpenFolder();
  const bool in_folder = open && dragged.ParentFolder == open;
  const bool on_page = !dragged.ParentFolder;
  const bool release = cause == DragEndCause::Release;
  const DropHit hit = HitAtPointer();
  TscItemData* target = hit.slot >= 0 && hit.slot < per_page ? ItemAt(items_, page, hit.slot) : nullptr;
  const bool over_other_icon = hit.on_icon && target && target != &dragged;

  // Released over another icon: a folder. A forced drop never makes one.
  if (release && over_other_icon && !open && on_page && !dragged.isFolder &&
      DropIntoFolder(dragged, *target)) {
    return true;
  }

  int to_page = dragged.page;
  int to_index = dragged.index;
  if (on_page && release && hit.slot >= 0) {
    if (settings_.AutoArrangeIcons) {
      // The last live step at the drop point, unless the item holds still over an
      // icon on its own page.
      if (dragged.page != page || !(hit.on_icon && target && !dragged.isFolder)) {
        arranger_.InsertIntoPage(dragged, page, hit.slot);
      }
    } else {
      // Free placement: an empty slot, or its own; an occupied one sends it home.
      const int slot = std::min(hit.slot, per_page - 1);
      const TscItemData* occupant = ItemAt(items_, page, slot);
      if (!occupant || occupant == &dragged) {
        to_page = page;
        to_index = slot;
      }
    }
    if (settings_.AutoArrangeIcons) {
      to_page = dragged.page;
      to_index = dragged.index;
    }
  }
  *dropped_page = to_page;
  LandLayer(dragged);
  const bool showing = services_.LauncherShowing();
  if (in_folder) {
    folders_.MoveFolderChildTo(dragged, dragged.index, /*animated=*/true);
  } else if (on_page) {
    arranger_.MoveItemTo(dragged, to_page, /*animated=*/true, to_index);
  }
  if (ItemScene* objects = SceneOf(dragged); objects && objects->ItemLayer) {
    if (showing) {
      objects->ItemLayer->AnimateFloat(L"Opacity", 1, kLandingFadeSeconds);
    } else {
      objects->ItemLayer->SetOpacity(1);
    }
  }
  edit_->ApplyItemEditMode(dragged, edit_->EditMode());
  return false;
}

// The layer where the drag window is, faint, on top of its neighbours; it then
// slides into its slot and fades in.
void IconDragger::LandLayer(TscItemData& dragged) {
  ItemScene* objects = SceneOf(dragged);
  if (!objects || !objects->ItemLayer) return;
  scene::Node& layer = *objects->ItemLayer;
  if (services_.LauncherShowing()) {
    scene::Node* parent = layer.Parent();
    const scene::PointF client = grid_.RootMain().ScreenTransform().Apply(host_.DragIconCentre());
    const std::optional<scene::PointF> centre = parent ? parent->ScreenToLocal(client) : std::nullopt;
    if (centre && objects->IconImage) {
      const scene::ImageNode& icon = *objects->IconImage;
      layer.SetLeftTop(centre->x - (icon.Left() + icon.Width() / 2), centre->y - (icon.Top() + icon.Height() / 2));
    }
    layer.SetOpacity(kLandingOpacity);
    layer.BringToFront();
  }
  layer.SetVisible(true);
  host_.HideDragIcon();
}

// The folder part moves the items, gives them their edit-mode look, closes the
// pages up and has the worker draw the folder; a folder made here then opens with
// its name ready to type.
bool IconDragger::DropIntoFolder(TscItemData& dragged, TscItemData& target) {
  bool made_new = false;
  TscItemData* destination =
      GuardCallback([&] { return folders_.DropOntoItem(dragged, target, &made_new); }, static_cast<TscItemData*>(nullptr));
  if (!destination) return false;  // nothing changed: an ordinary drop follows
  host_.HideDragIcon();
  if (made_new) folders_.OpenNewFolder(*destination);
  return true;
}

void IconDragger::Reveal(TscItemData& item) {
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->ItemLayer) return;
  objects->ItemLayer->SetVisible(true);
  objects->ItemLayer->SetOpacity(1);
  if (!item.ParentFolder) arranger_.MoveItemTo(item, item.page, /*animated=*/false, item.index);
  edit_->ApplyItemEditMode(item, edit_->EditMode());
}

void IconDragger::AfterDrop(int dropped_page) {
  if (grid_.PageCount() > 1) grid_.StartDeletePageTimer();
  folders_.ScheduleSingleChildDissolve();
  after_drop_page_ = dropped_page;
  if (settings_.AutoArrangeIcons) {
    arranger_.PassOverflow(grid_.CurrentPage());
    if (dropped_page != grid_.CurrentPage()) arranger_.PassOverflow(dropped_page);
  }
  Restart(tm_after_drop_);
}

void IconDragger::OntmAfterDrop() {
  tm_after_drop_.SetEnabled(false);
  if (!settings_.AutoArrangeIcons) return;
  arranger_.PassOverflow(grid_.CurrentPage());
  if (after_drop_page_ != grid_.CurrentPage()) arranger_.PassOverflow(after_drop_page_);
}

}  // namespace nimbril
