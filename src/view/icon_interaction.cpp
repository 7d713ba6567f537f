/*
 * Turns pointer presses on icons, close boxes and the page background into clicks, page swipes,
 * drags, edit mode and deletions. A press handler records the button, icon id, point, time and
 * container position in `state_`; the move handler shifts the pages or starts a drag from them;
 * the release handler compares start and end and picks one action. Items are remembered by id and
 * looked up again, because confirmation boxes, waits and timers let other handlers run in between
 * and an item may be gone by then. Lost capture, hiding and a throwing handler all lead to the
 * same clearing of the pointer state, so that the next press starts from nothing. Deletions are
 * put off to a timer and then run one at a time.
 */
#include "view/icon_interaction.h"

#include <cmath>
#include <exception>
#include <memory>

#include "app/launcher_settings.h"
#include "base/callback_guard.h"
#include "items/item_data.h"
#include "items/item_edit.h"
#include "items/item_list.h"
#include "items/items_store.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "view/folder_hooks.h"
#include "view/grid_rounding.h"
#include "view/icon_menus.h"
#include "view/interaction_services.h"
#include "view/item_scene.h"
#include "view/item_start.h"
#include "view/launcher_grid.h"
#include "view/overlay_state.h"
#include "view/page_arrange.h"
#include "view/random_source.h"
#include "view/show_hide_rules.h"

namespace nimbril {

namespace {

constexpr float kJiggleDegrees = 3;
constexpr int kJiggleChances = 10;
constexpr int kJiggleLeftFirst = 6;  // of 10: the swing starts at -3 degrees
constexpr float kRemovedScale = 0.01f;
constexpr std::uint32_t kDetachWaitMs = 10;
constexpr std::uint32_t kRemoveWaitMs = 100;

// At most px away on both axes.
bool Within(scene::PointF a, scene::PointF b, float px) {
  return std::fabs(a.x - b.x) <= px && std::fabs(a.y - b.y) <= px;
}

// Less than px away on both axes.
bool Inside(scene::PointF a, scene::PointF b, float px) {
  return std::fabs(a.x - b.x) < px && std::fabs(a.y - b.y) < px;
}

// Off and on again makes the countdown begin anew; enabling a timer that already runs would leave
// the old countdown going.
void Restart(TXTimer& timer) {
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

}  // namespace

IconInteraction::IconInteraction(const InteractionParts& p, TimerHost* timers)
    : grid_(p.grid),
      items_(p.items),
      store_(p.store),
      settings_(p.settings),
      overlays_(p.overlays),
      folders_(p.folders),
      menus_(p.menus),
      drag_(p.drag),
      starter_(p.starter),
      arranger_(p.arranger),
      services_(p.services),
      random_(p.random),
      tm_down_edit_(timers),
      tm_click_scale_ani_(timers),
      tm_del_icon_(timers) {
  // The click copy lives under the root, never under a page layer that may go
  // (an emptied last page, a reload) before its tick.
  auto& layer = grid_.RootMain().Add<scene::Node>(scene::PositionMode::Centre);
  layer.SetName(L"imgClickScaleAni");
  // The copy lies over the icon it imitates, so it must not take the pointer events meant for that
  // icon.
  layer.SetHitTest(false);
  layer.SetVisible(false);
  layer.SetOpacity(0);
  imgscalesd_ = &layer.Add<scene::ImageNode>();
  imgscalesd_->SetName(L"imgscalesd");
  imgscalesd_->SetMode(scene::ImageMode::Stretch);
  imgscalesd_->SetHitTest(false);
  imgscale_ = &layer.Add<scene::ImageNode>();
  imgscale_->SetName(L"imgscale");
  imgscale_->SetMode(scene::ImageMode::Stretch);
  imgscale_->SetHitTest(false);
  img_click_scale_ani_ = &layer;

  tm_down_edit_.Name = L"tmDownEdit";
  tm_down_edit_.SetEnabled(false);
  tm_down_edit_.SetInterval(kLongPressMs);
  tm_down_edit_.SetOnTimer([this](TXTimer&) { OntmDownEdit(); });
  tm_click_scale_ani_.Name = L"tmClickScaleAni";
  tm_click_scale_ani_.SetEnabled(false);
  // No interval is given here: ClickScaleEffect sets it for each run from the duration in the
  // settings.
  tm_click_scale_ani_.SetOnTimer([this](TXTimer&) { OntmClickScaleAni(); });
  tm_del_icon_.Name = L"tmdelicon";
  tm_del_icon_.SetEnabled(false);
  tm_del_icon_.SetInterval(kDeferredDeleteMs);
  tm_del_icon_.SetOnTimer([this](TXTimer&) { Ontmdelicon(); });
}

// The nodes belong to the scene, which may already be gone: nothing to touch here.
IconInteraction::~IconInteraction() = default;

// The scene's clock counts seconds. Press and release times both come from here, so their
// difference can be compared with the millisecond limits.
double IconInteraction::NowMs() const { return grid_.RootMain().GetScene()->Now() * 1000.0; }

float IconInteraction::ContainerX() const {
  return const_cast<LauncherGrid&>(grid_).PagesContainer().X();
}

bool IconInteraction::DragAllowed() const {
  // With DisableIconDragMove on, icons can be dragged in edit mode only. Whenever this is false, a
  // moving press on an icon swipes the pages instead.
  return drag_.Available() && (!settings_.DisableIconDragMove || state_.EditMode);
}

void IconInteraction::SetContextItem(const TscItemData& item) { state_.ContextIcon = item.id; }

TscItemData* IconInteraction::ContextItem() const {
  // The id is resolved on each call, so an item deleted since the menu's press gives null and not
  // a dangling pointer.
  return state_.ContextIcon ? FindItemById(items_, state_.ContextIcon) : nullptr;
}

// ---- Binding ----------------------------------------------------------------

void IconInteraction::BindAll() {
  scene::Node& container = grid_.PagesContainer();
  // A failing handler leaves the pointer state cleared, so the next press starts fresh.
  auto guarded = [this](auto body) {
    // Every pointer handler of the container and the root goes through this wrapper, which keeps
    // exceptions derived from std::exception out of the scene's event dispatch.
    return [this, body](scene::Node&, scene::PointerEvent& e) {
      try {
        body(e);
      } catch (const std::exception&) {
        GuardCallback([this] { ClearPointerState(); });
      }
    };
  };
  container.on.pointer_down = guarded([this](const scene::PointerEvent& e) { bgMouseDown(e); });
  container.on.pointer_move = guarded([this](const scene::PointerEvent& e) { bgMouseMove(e); });
  container.on.pointer_up = guarded([this](const scene::PointerEvent& e) { bgMouseUp(e); });
  container.on.capture_lost = [this](scene::Node&) { GuardCallback([this] { OnCaptureLost(); }); };
  grid_.RootMain().on.pointer_up =
      guarded([this](const scene::PointerEvent& e) { RootMainMouseUp(e); });
  auto bind_list = [this](const ItemList& list) {
    for (const auto& entry : list) {
      if (entry.item) BindItemInput(*entry.item);
    }
  };
  bind_list(items_);
  // Icons inside folders are bound here too, also while their folder is closed. This goes one
  // level down: the children of top-level folders.
  for (const auto& entry : items_) {
    if (entry.item && entry.item->isFolder) bind_list(entry.item->Children);
  }
}

void IconInteraction::BindItemInput(TscItemData& item) {
  ItemScene* objects = SceneOf(item);
  if (!objects) return;
  const std::uint64_t id = item.id;
  // Handlers find their item by id: a node outlives nothing, but an item can go
  // while its events are still queued.
  auto with_item = [this, id](auto body) {
    return [this, id, body](scene::Node&, scene::PointerEvent& e) {
      try {
        if (TscItemData* found = FindItemById(items_, id)) body(*found, e);
      } catch (const std::exception&) {
        GuardCallback([this] { ClearPointerState(); });
      }
    };
  };
  if (scene::ImageNode* icon = objects->IconImage) {
    icon->on.pointer_down = with_item([this](TscItemData& it, const scene::PointerEvent& e) { iconMouseDown(it, e); });
    icon->on.pointer_move = with_item([this](TscItemData& it, const scene::PointerEvent& e) { iconMouseMove(it, e); });
    icon->on.pointer_up = with_item([this](TscItemData& it, const scene::PointerEvent& e) { iconMouseUp(it, e); });
    icon->on.pointer_enter = [this, id](scene::Node&) {
      GuardCallback([&] {
        if (TscItemData* found = FindItemById(items_, id)) iconMouseEnter(*found);
      });
    };
    icon->on.pointer_leave = [this, id](scene::Node&) {
      GuardCallback([&] {
        if (TscItemData* found = FindItemById(items_, id)) iconMouseLeave(*found);
      });
    };
    icon->on.capture_lost = [this](scene::Node&) { GuardCallback([this] { OnCaptureLost(); }); };
  }
  if (scene::ImageNode* box = objects->CloseBox) {
    box->on.pointer_down = with_item([this](TscItemData& it, const scene::PointerEvent& e) { closeBtMouseDown(it, e); });
    box->on.pointer_up = with_item([this](TscItemData& it, const scene::PointerEvent& e) { closeBtMouseUp(it, e); });
    // A press on the box that loses its capture gets no release, so its dimming is undone here.
    box->on.capture_lost = [this](scene::Node& node) { GuardCallback([&] { node.SetOpacity(1); }); };
    // An item bound while edit mode is already on, such as after a reload, joins in with jiggle
    // and close box at once.
    if (state_.EditMode) ApplyEditMode(item, true);
  }
}

// ---- Icon presses -----------------------------------------------------------

void IconInteraction::iconMouseDown(TscItemData& item, const scene::PointerEvent& e) {
  grid_.Guard().SetGuard();
  // A press on the open folder's own icon closes the folder and returns before any press is
  // recorded, so the release that follows has nothing to activate.
  if (TscItemData* open = folders_.OpenFolder(); open == &item) {
    folders_.CloseFolder();
    return;
  }
  state_.LeftDown = e.button == scene::PointerButton::Left;
  state_.RightDown = e.button == scene::PointerButton::Right;
  // OpenIconMenu takes no item: the menu opened on release learns its icon from this id.
  if (state_.RightDown) state_.ContextIcon = item.id;
  if (!state_.LeftDown) return;
  // A page slide still running would move the container under the press and spoil the start
  // position read below.
  grid_.SlideAnimation().Stop();
  state_.PressedIcon = item.id;
  // Both points start out equal, so a press without a single move event counts as resting when the
  // long-press timer ticks.
  state_.PressPoint = e.scene;
  state_.LastPoint = e.scene;
  Restart(tm_down_edit_);
  if (ItemScene* objects = SceneOf(item); objects && objects->ItemLayer) {
    objects->ItemLayer->BringToFront();
    objects->ItemLayer->SetOpacity(kPressedOpacity);
    objects->ItemLayer->Repaint();
    // With the capture on the icon, moves and the release arrive here even after the pointer has
    // left it.
    if (objects->IconImage) grid_.RootMain().GetScene()->CapturePointer(objects->IconImage);
  }
  state_.PressX = e.local.x;
  // Start and end are set alike, so the distance is zero until a release measures the container
  // again.
  state_.SlideStartX = state_.SlideEndX = ContainerX();
  state_.PressTime = NowMs();
}

void IconInteraction::iconMouseMove(TscItemData& item, const scene::PointerEvent& e) {
  if (!state_.LeftDown || services_.EffectRunning()) return;
  state_.LastPoint = e.scene;
  if (DragAllowed()) {
    // The drag window already follows the pointer by its own timer; a move only makes sure that
    // this timer runs.
    if (overlays_.DragIconVisible()) {
      drag_.ContinueDrag();
    } else if (state_.PressedIcon == item.id && !dragging_ && services_.LauncherShowing()) {
      // Both axes must stay below kDragStartPx to hold the drag back; reaching the limit on one
      // axis is enough to start it.
      if (Inside(e.scene, state_.PressPoint, kDragStartPx)) return;
      // Set before StartDrag and kept even if no drag window appears: the release then ends the
      // drag and does not start the shortcut.
      dragging_ = true;
      drag_.StartDrag(item);
    }
    return;
  }
  if (grid_.PageSlideRunning() || overlays_.FolderOpen()) return;
  scene::Node& container = grid_.PagesContainer();
  // `local.x` is measured in the icon, which moves along with the container, so each step adds
  // only the new movement. Pressed at 20 and now at 26, the container moves by 6 and the pointer
  // is at 20 in the icon again.
  container.SetX(container.X() + (e.local.x - state_.PressX));
}

void IconInteraction::OntmDownEdit() {
  // One tick per press: the timer would otherwise repeat while the button is held.
  tm_down_edit_.SetEnabled(false);
  GuardCallback([this] {
    // A release clears PressedIcon and a moved pointer changes LastPoint, so edit mode starts only
    // for an icon still held in place.
    if (state_.PressedIcon && Within(state_.LastPoint, state_.PressPoint, kDragStartPx)) {
      SetEditMode(true);
    }
  });
}

void IconInteraction::iconMouseUp(TscItemData& item, const scene::PointerEvent& e) {
  // While a show or hide effect runs, a release only drops the button flags; it neither clicks nor
  // turns a page.
  if (services_.EffectRunning()) {
    state_.LeftDown = state_.RightDown = false;
    return;
  }
  scene::Scene& scene = *grid_.RootMain().GetScene();
  scene.CapturePointer(nullptr);
  drag_.StopDragTimer();
  tm_down_edit_.SetEnabled(false);
  grid_.Guard().ReleaseAfterDelay();
  // A press that was never recorded, such as the one that closed an open folder, ends here without
  // an action.
  if (!state_.LeftDown && !state_.RightDown) {
    state_.PressedIcon = 0;
    return;
  }
  // Copied before the flags are cleared: the choice between menu, click and swipe below still
  // needs them, while handlers let in meanwhile must see no button down.
  const bool left = state_.LeftDown;
  const bool right = state_.RightDown;
  state_.LeftDown = state_.RightDown = false;
  state_.ReleaseTime = NowMs();
  RestorePressedLayer();
  // The release may reach another icon than the one pressed, so both get their full opacity back.
  if (ItemScene* objects = SceneOf(item); objects && objects->ItemLayer) objects->ItemLayer->SetOpacity(1);
  if (e.button == scene::PointerButton::Middle) return;
  grid_.SlideAnimation().Stop();
  state_.SlideEndX = ContainerX();
  if (right && e.button == scene::PointerButton::Right) {
    menus_.OpenIconMenu();
    state_.PressedIcon = 0;
    return;
  }
  if (!left || e.button != scene::PointerButton::Left) {
    state_.PressedIcon = 0;
    return;
  }
  // This is how far the pages moved, not the pointer. While dragging is allowed the container
  // stays put during icon moves, so a drag normally arrives here with a distance of about zero.
  const float d = std::fabs(state_.SlideStartX - state_.SlideEndX);
  const double held = state_.ReleaseTime - state_.PressTime;
  // The flag is taken and cleared before EndDrag, whose drop can let further events in; they must
  // not see a drag still going on.
  const bool was_dragging = dragging_;
  dragging_ = false;
  state_.PressedIcon = 0;
  if (d < kClickSlidePx) {
    if (was_dragging || overlays_.DragIconVisible()) {
      drag_.EndDrag(DragEndCause::Release);
    } else if (held < kClickMs) {
      ActivateItem(item, e.modifiers.ctrl);
    }
  } else if (DragAllowed()) {
    drag_.EndDrag(DragEndCause::Release);
  } else {
    // On a page 1920 wide a third is 640: a swipe of 300 held longer than kClickMs slides back,
    // while a quicker one, or one of 640 and more, turns the page.
    const int third = RoundHalfEven(grid_.PageWidth() / 3.0);
    if (d < third && held > kClickMs) {
      grid_.SnapToCurrentPage();
    } else if (state_.SlideStartX < state_.SlideEndX) {
      grid_.PreviousPage();
    } else {
      grid_.NextPage();
    }
  }
}

void IconInteraction::iconMouseEnter(TscItemData& item) {
  // Hovering matters only when captions are normally hidden and the hover option is on;
  // permanently shown captions must not be hidden on leaving.
  if (settings_.ShowShortcutCaption || !settings_.ShowShortcutCaptionWhenMouseEnter) return;
  if (ItemScene* objects = SceneOf(item); objects && objects->CaptionText) objects->CaptionText->SetVisible(true);
}

void IconInteraction::iconMouseLeave(TscItemData& item) {
  if (settings_.ShowShortcutCaption || !settings_.ShowShortcutCaptionWhenMouseEnter) return;
  if (ItemScene* objects = SceneOf(item); objects && objects->CaptionText) objects->CaptionText->SetVisible(false);
}

// ---- Background -------------------------------------------------------------

void IconInteraction::bgMouseDown(const scene::PointerEvent& e) {
  grid_.Guard().SetGuard();
  if (folders_.OpenFolder()) {
    // With a folder open in edit mode, the first background press ends edit mode only; the folder
    // stays open until the next press.
    if (state_.EditMode) {
      SetEditMode(false);
    } else {
      folders_.CloseFolder();
    }
    return;
  }
  if (state_.PressedIcon) {
    // A press that never saw its release (a drag in progress): it drops first.
    if (dragging_) drag_.EndDrag(DragEndCause::BackgroundPress);
    dragging_ = false;
    RestorePressedLayer();
    state_.PressedIcon = 0;
  }
  if (e.button != scene::PointerButton::Left) return;
  grid_.SlideAnimation().Stop();
  // The container keeps the swipe even when the pointer passes over icons or leaves the window
  // area it started in.
  grid_.RootMain().GetScene()->CapturePointer(&grid_.PagesContainer());
  state_.PressX = e.local.x;
  state_.SlideStartX = state_.SlideEndX = ContainerX();
  state_.BackgroundDown = true;
  state_.PressTime = NowMs();
}

void IconInteraction::bgMouseMove(const scene::PointerEvent& e) {
  if (!state_.BackgroundDown) return;
  // The search box is placed again only while it hangs two levels below the container, and before
  // the container moves.
  scene::Node* box_parent = grid_.pnlSbox().Parent();
  if (box_parent && box_parent->Parent() == &grid_.PagesContainer()) grid_.PlaceSearchBox(false);
  scene::Node& container = grid_.PagesContainer();
  // Here `local.x` is measured in the container itself, so the shift corrects itself as it does
  // for an icon press.
  container.SetX(container.X() + (e.local.x - state_.PressX));
}

void IconInteraction::bgMouseUp(const scene::PointerEvent& e) {
  tm_down_edit_.SetEnabled(false);
  grid_.RootMain().GetScene()->CapturePointer(nullptr);
  // A right release opens the main menu without asking for a recorded press, and it also abandons
  // a left swipe in progress.
  if (e.button == scene::PointerButton::Right) {
    state_.BackgroundDown = false;
    menus_.OpenMainMenu();
    return;
  }
  if (!state_.BackgroundDown || e.button != scene::PointerButton::Left) return;
  state_.BackgroundDown = false;
  state_.ReleaseTime = NowMs();
  grid_.Guard().ReleaseAfterDelay();
  grid_.SlideAnimation().Stop();
  state_.SlideEndX = ContainerX();
  const float d = std::fabs(state_.SlideStartX - state_.SlideEndX);
  if (d < kClickSlidePx) {
    // A click on the empty background; the few pixels it moved go back first.
    if (d > 0) grid_.SnapToCurrentPage();
    // A background click undoes one thing at a time: edit mode first, and only a click outside
    // edit mode hides the launcher. In desk mode the launcher stays.
    if (state_.EditMode) {
      SetEditMode(false);
    } else if (!services_.DeskMode()) {
      services_.HideLauncher();
    }
    return;
  }
  // With icons of 64 and a left margin of 40 the threshold is 168: a slow swipe of 150 slides
  // back, one of 170 turns the page. A swipe done within kQuickSwipeMs turns it at either length.
  const float threshold =
      2.0f * static_cast<float>(grid_.Metrics().icon_size) + static_cast<float>(settings_.pageMarginsLeft);
  if (d >= threshold || state_.ReleaseTime - state_.PressTime <= kQuickSwipeMs) {
    if (state_.SlideStartX < state_.SlideEndX) {
      grid_.PreviousPage();
    } else {
      grid_.NextPage();
    }
  } else {
    grid_.SnapToCurrentPage();
  }
}

void IconInteraction::RootMainMouseUp(const scene::PointerEvent& e) {
  if (e.button == scene::PointerButton::Right) menus_.OpenMainMenu();
}

// ---- Releases without action ------------------------------------------------

void IconInteraction::RestorePressedLayer() {
  // The pressed id is the only way to the dimmed layer, so callers must run this before they set
  // PressedIcon to 0.
  if (!state_.PressedIcon) return;
  if (TscItemData* item = FindItemById(items_, state_.PressedIcon)) {
    if (ItemScene* objects = SceneOf(*item); objects && objects->ItemLayer) objects->ItemLayer->SetOpacity(1);
  }
}

void IconInteraction::ClearPointerState() {
  // Stopped first, so that no long press can still switch edit mode on for a press that has been
  // given up. A drag window is not closed here: callers that may have one end the drag beforehand.
  tm_down_edit_.SetEnabled(false);
  RestorePressedLayer();
  state_.PressedIcon = 0;
  state_.LeftDown = state_.RightDown = state_.BackgroundDown = false;
  dragging_ = false;
}

void IconInteraction::OnCaptureLost() {
  // Read before ClearPointerState wipes the flags. An icon press counts as well, since it may have
  // moved the pages when dragging is off.
  const bool swiping = state_.BackgroundDown || state_.LeftDown;
  if (dragging_ || overlays_.DragIconVisible()) drag_.EndDrag(DragEndCause::CaptureLost);
  drag_.StopDragTimer();
  ClearPointerState();
  if (swiping) {
    grid_.SlideAnimation().Stop();
    // No release will come to choose a page, so a half-moved container goes back to the current
    // one.
    grid_.SnapToCurrentPage();
  }
  grid_.Guard().ReleaseAfterDelay();
}

void IconInteraction::BeforeHide() {
  // The drop first, while the launcher still shows, so the icon lands visible in
  // its slot; then edit mode ends.
  if (dragging_ || overlays_.DragIconVisible()) drag_.EndDrag(DragEndCause::Hide);
  dragging_ = false;
  if (state_.EditMode) SetEditMode(false);
}

void IconInteraction::AfterHide() {
  // The drag itself was dropped in BeforeHide; what remains is its timer and any press whose
  // release the hidden launcher will not see.
  drag_.StopDragTimer();
  ClearPointerState();
  grid_.Guard().ReleaseAfterDelay();
}

// ---- Starting an item -------------------------------------------------------

void IconInteraction::ActivateItem(TscItemData& item, bool ctrl) {
  // Folders are checked before edit mode, so they still open and close in it, while shortcuts do
  // not start.
  if (item.isFolder) {
    folders_.ToggleFolder(item);
    return;
  }
  if (state_.EditMode) return;
  state_.PressedIcon = 0;
  state_.LeftDown = state_.RightDown = false;
  // The effect runs on animations and a timer of its own, so the start does not wait for it.
  if (settings_.EnabledClickScaleAni) ClickScaleEffect(item);
  starter_.StartItem(item, ctrl);
}

void IconInteraction::ClearPressedIcon() {
  // Gives up an icon press only: unlike ClearPointerState it leaves a background swipe, the
  // long-press timer and the drag flag alone.
  RestorePressedLayer();
  state_.PressedIcon = 0;
  state_.LeftDown = state_.RightDown = false;
}

// A result icon has no layer around it, so it is passed as its own layer and without a shadow.
void IconInteraction::PlayResultClickEffect(scene::ImageNode& icon) { ClickScaleEffect(icon, icon, nullptr); }

void IconInteraction::ClickScaleEffect(TscItemData& item) {
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->ItemLayer || !objects->IconImage) return;
  ClickScaleEffect(*objects->ItemLayer, *objects->IconImage, objects->ShadowImage);
}

void IconInteraction::ClickScaleEffect(const scene::Node& layer, const scene::ImageNode& icon,
                                       const scene::ImageNode* shadow) {
  const int duration_ms = EffectDurationMs(settings_.ClickScaleAniDur);
  if (duration_ms <= 0) return;  // a broken or zero duration plays nothing
  scene::Node& copy = *img_click_scale_ani_;
  // The item's place on screen, unturned: a jiggling layer gives off a level copy.
  const scene::PointF centre =
      layer.WorldTransform().Apply({layer.Width() / 2.0f, layer.Height() / 2.0f});
  // A second click during a running effect reuses the same copy; the old tick would hide it too
  // early.
  tm_click_scale_ani_.SetEnabled(false);
  copy.SetSize(layer.Width(), layer.Height());
  // The copy is positioned by its centre, so the item's centre in scene coordinates goes in as it
  // is.
  copy.SetPosition(centre.x, centre.y);
  copy.SetZ(layer.AccumulatedZ());
  // The icon inside its layer, or the whole copy when the icon is the layer.
  if (&icon == &layer) {
    // Left and Top of an icon are relative to its parent; when the icon is the whole copy, it has
    // to start at 0, 0.
    imgscale_->SetBounds(0, 0, icon.Width(), icon.Height());
  } else {
    imgscale_->SetBounds(icon.Left(), icon.Top(), icon.Width(), icon.Height());
  }
  imgscale_->SetBitmap(icon.Bitmap());
  if (shadow) {
    imgscalesd_->SetBounds(shadow->Left(), shadow->Top(), shadow->Width(), shadow->Height());
    imgscalesd_->SetBitmap(shadow->Bitmap());
    imgscalesd_->SetVisible(shadow->Visible());
  } else {
    imgscalesd_->SetVisible(false);
  }
  copy.BringToFront();
  // The last run left the copy scaled or transparent, so it goes back to its start values before
  // the new animations begin.
  copy.SetScale(1, 1);
  copy.SetOpacity(1);
  copy.SetVisible(true);
  const double seconds = duration_ms / 1000.0;
  copy.AnimateFloat(L"Scale.X", kClickScaleTo, seconds);
  copy.AnimateFloat(L"Scale.Y", kClickScaleTo, seconds);
  copy.AnimateFloat(L"Opacity", 0, seconds);
  // Timer and animations last equally long: a duration of 250 gives 0.25 seconds of animation and
  // a tick after 250 ms that clears the copy away.
  tm_click_scale_ani_.SetInterval(static_cast<std::uint32_t>(duration_ms));
  tm_click_scale_ani_.SetEnabled(true);
}

void IconInteraction::OntmClickScaleAni() {
  tm_click_scale_ani_.SetEnabled(false);
  GuardCallback([this] {
    scene::Node& copy = *img_click_scale_ani_;
    copy.SetVisible(false);
    copy.SetScale(1, 1);
    copy.SetOpacity(0);
    // The bitmaps are let go, so the hidden copy does not keep the picture of an item deleted
    // since.
    imgscale_->SetBitmap({});
    imgscalesd_->SetBitmap({});
  });
}

// ---- Edit mode --------------------------------------------------------------

const raster::SharedBitmap& IconInteraction::CloseBoxPicture() {
  if (!close_box_loaded_) {
    // Marked before loading, so a picture that cannot be loaded is tried once and not again for
    // every icon.
    close_box_loaded_ = true;
    close_box_ = services_.LoadCloseBoxPicture();
  }
  return close_box_;
}

void IconInteraction::ApplyEditMode(TscItemData& item, bool on) {
  ItemScene* objects = SceneOf(item);
  if (!objects) return;
  if (scene::FloatAnimation* jiggle = objects->JiggleAnimation) {
    if (on) {
      // Draws below 6 out of 10 start at -3 degrees and swing to 3, the others run the opposite
      // way, so neighbouring icons do not all move in step.
      const bool left_first = random_.Below(kJiggleChances) < kJiggleLeftFirst;
      jiggle->start_value = left_first ? -kJiggleDegrees : kJiggleDegrees;
      jiggle->stop_value = left_first ? kJiggleDegrees : -kJiggleDegrees;
      jiggle->enabled = true;
      jiggle->Start();
    } else {
      jiggle->Stop();
      jiggle->enabled = false;
    }
  }
  if (objects->CloseBox) {
    // The picture is set the first time a box is shown; later rounds of edit mode find it in
    // place.
    if (on && !objects->CloseBox->Bitmap()) objects->CloseBox->SetBitmap(CloseBoxPicture());
    objects->CloseBox->SetVisible(on);
  }
  if (!on && objects->ItemLayer) {
    // Stopping the jiggle can leave the layer at an angle, so it is turned back to level.
    objects->ItemLayer->AnimateFloat(L"RotateAngle.z", 0, kEditModeOffSeconds);
  }
}

void IconInteraction::SetEditMode(bool on) {
  state_.EditMode = on;
  scene::UpdateScope update(*grid_.RootMain().GetScene());
  for (const auto& entry : items_) {
    if (entry.item) ApplyEditMode(*entry.item, on);
  }
  // Of the folder children only those of the open folder are switched here; those in closed
  // folders keep their look.
  if (TscItemData* folder = folders_.OpenFolder()) {
    for (const auto& entry : folder->Children) {
      if (entry.item) ApplyEditMode(*entry.item, on);
    }
  }
}

void IconInteraction::DisableIconDragMove1Click() {
  // DragAllowed reads the setting at every move, so the change holds from the next pointer event
  // on.
  settings_.DisableIconDragMove = !settings_.DisableIconDragMove;
  services_.SaveDisableIconDragMove(settings_.DisableIconDragMove);
}

// ---- Deleting ---------------------------------------------------------------

void IconInteraction::closeBtMouseDown(TscItemData& item, const scene::PointerEvent& e) {
  grid_.Guard().SetGuard();
  if (e.button != scene::PointerButton::Left) return;
  grid_.SlideAnimation().Stop();
  if (ItemScene* objects = SceneOf(item); objects && objects->CloseBox) {
    objects->CloseBox->SetOpacity(kPressedOpacity);
    // The capture brings the release back to the box from wherever it happens, which lets
    // closeBtMouseUp tell a click from a press that slid off.
    grid_.RootMain().GetScene()->CapturePointer(objects->CloseBox);
  }
}

void IconInteraction::closeBtMouseUp(TscItemData& item, const scene::PointerEvent& e) {
  grid_.Guard().ReleaseAfterDelay();
  if (e.button != scene::PointerButton::Left) return;
  grid_.RootMain().GetScene()->CapturePointer(nullptr);
  grid_.SlideAnimation().Stop();
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->CloseBox) return;
  scene::ImageNode& box = *objects->CloseBox;
  box.SetOpacity(1);
  // Letting go outside the box cancels the deletion; its edges still count as inside.
  if (e.local.x < 0 || e.local.y < 0 || e.local.x > box.Width() || e.local.y > box.Height()) return;
  // The deletion destroys the close box: it runs once this event is over.
  tm_del_icon_.Tag = static_cast<std::intptr_t>(item.id);
  Restart(tm_del_icon_);
}

void IconInteraction::Ontmdelicon() {
  tm_del_icon_.SetEnabled(false);
  const auto id = static_cast<std::uint64_t>(tm_del_icon_.Tag);
  // Cleared before the deletion starts: the confirmation and the waits run other handlers, and a
  // close box released then stores its own id here.
  tm_del_icon_.Tag = 0;
  GuardCallback([this, id] {
    if (TscItemData* item = id ? FindItemById(items_, id) : nullptr) DeleteWithConfirmation(*item);
  });
}

void IconInteraction::DeleteWithConfirmation(TscItemData& item) {
  const std::uint64_t id = item.id;
  if (settings_.ShowConfirmWhenDeleteShortcut) {
    const std::wstring text = services_.Translate(item.isFolder ? L"Delete Folder" : L"Delete Shortcut") +
                              L" \"" + item.text + L"\"?";
    if (!services_.Confirm(text)) return;
  }
  // The box ran queued messages: the item may have gone meanwhile.
  TscItemData* found = FindItemById(items_, id);
  if (!found) return;
  TscItemData* open = folders_.OpenFolder();
  // Noted by id before the removal, which unlinks the child from its folder and frees it.
  const std::uint64_t folder_id = open && found->ParentFolder == open ? open->id : 0;
  RemoveItem(*found, /*animate=*/true, /*detach=*/false);
  if (!folder_id) return;
  TscItemData* folder = FindItemById(items_, folder_id);
  // One child left: closing the folder dissolves it.
  if (folder && folder == folders_.OpenFolder() && folder->Children.size() == 1) folders_.CloseFolder();
}

void IconInteraction::RemoveItem(TscItemData& item, bool animate, bool detach) {
  // Only one removal runs at a time; a nested one would change the lists while the outer one is
  // waiting.
  if (removing_) {
    // The waits of the running removal let this request in: it runs afterwards.
    pending_deletes_.push_back(item.id);
    return;
  }
  removing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{removing_};
  RemoveNow(item.id, animate, detach);
  // Each id leaves the queue before its removal, whose waits may append more; the loop ends once
  // none are left. Queued items are removed with the running call's `animate` and `detach`.
  while (!pending_deletes_.empty()) {
    const std::uint64_t next = pending_deletes_.front();
    pending_deletes_.erase(pending_deletes_.begin());
    RemoveNow(next, animate, detach);
  }
}

std::shared_ptr<TscItemData> IconInteraction::TakeOutOfList(TscItemData& item) {
  // The list that holds it: a folder child never stays listed after it is freed,
  // nor a top-level item deleted while a folder is open.
  if (TscItemData* parent = item.ParentFolder) {
    item.ParentFolder = nullptr;
    if (auto taken = parent->Children.Remove(&item)) return taken;
  }
  // Reached when the item has no parent or its parent did not list it: the open folder is searched
  // next, and the top-level list comes last.
  if (TscItemData* open = folders_.OpenFolder()) {
    if (auto taken = open->Children.Remove(&item)) return taken;
  }
  return items_.Remove(&item);
}

void IconInteraction::RemoveNow(std::uint64_t id, bool animate, bool detach) {
  scene::Scene& scene = *grid_.RootMain().GetScene();
  // An id queued twice finds no item the second time, and the call does nothing.
  TscItemData* item = FindItemById(items_, id);
  ItemScene* objects = item ? SceneOf(*item) : nullptr;
  if (!objects || !objects->ItemLayer) return;
  // The icon stays on screen during the waits below, so it is taken out of hit testing first and
  // cannot be clicked or dragged while it shrinks.
  for (scene::Node* node : {static_cast<scene::Node*>(objects->CloseBox),
                            static_cast<scene::Node*>(objects->IconImage),
                            static_cast<scene::Node*>(objects->CaptionText), objects->ItemLayer}) {
    if (node) node->SetHitTest(false);
  }
  if (state_.PressedIcon == id) state_.PressedIcon = 0;
  if (state_.ContextIcon == id) state_.ContextIcon = 0;
  // A folder going while its panel shows closes the panel first, at once.
  if (item->isFolder) folders_.ForgetFolder(*item);
  if (!item->isFolder) GuardCallback([&] { services_.RetireItemIcon(*item); });
  if (animate) {
    objects->ItemLayer->AnimateFloat(L"Scale.X", kRemovedScale, kRemoveSeconds);
    objects->ItemLayer->AnimateFloat(L"Scale.Y", kRemovedScale, kRemoveSeconds);
    objects->ItemLayer->AnimateFloat(L"Opacity", 0, kRemoveSeconds);
  }
  // Each wait runs other handlers: the item is looked up again after it.
  auto still_there = [&] {
    // Refreshes both captured pointers; the old ones must not be used after a wait, even when this
    // returns true.
    item = FindItemById(items_, id);
    objects = item ? SceneOf(*item) : nullptr;
    return objects && objects->ItemLayer;
  };
  // Detaching adds two waits of 10 ms around an extra release of the input state, so such a
  // removal waits 120 ms in all and not 100.
  if (detach) {
    services_.Wait(kDetachWaitMs);
    if (!still_there()) return;
    scene.ForgetInputState(*objects->ItemLayer);
    services_.Wait(kDetachWaitMs);
    if (!still_there()) return;
  }
  services_.Wait(kRemoveWaitMs);
  if (!still_there()) return;
  // The scene must drop its input state for this layer before the layer moves and its nodes are
  // freed.
  scene.ForgetInputState(*objects->ItemLayer);
  objects->ItemLayer->SetVisible(false);
  MoveItemLayer(*objects, grid_.RootMain());
  // A folder child has no page of its own among the top-level items.
  const int former_page = item->ParentFolder ? -1 : item->page;
  // Held until it is freed: taking it out drops the list's share.
  const std::shared_ptr<TscItemData> keep = TakeOutOfList(*item);
  (void)RemoveItemNode(store_, *item);  // a failed save keeps the mark: the next save retries
  // Comes last, because removing the stored node above still reads the item.
  FreeItem(*item);
  // With a folder open only its contents close up. Otherwise the page the item left is arranged,
  // in its existing order, if auto-arrange is on; a folder child has -1 here and leaves the pages
  // as they are.
  if (folders_.OpenFolder()) {
    folders_.ReflowOpenFolder();
  } else if (settings_.AutoArrangeIcons && former_page >= 0) {
    arranger_.ArrangePage(former_page, /*animated=*/true, /*by_usage=*/false);
  }
}

}  // namespace nimbril
