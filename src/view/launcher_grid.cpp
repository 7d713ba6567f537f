/*
 * Builds and drives a horizontal row of item pages inside one wide container node, moving the
 * container to bring a page into view. SetClientSize comes first, because ComputeGridMetrics works
 * from the page size it stores; LayoutItems then sizes the container, gives the items their slots
 * and writes changed slots to the document. Later page changes go through GoToPage, which slides
 * or places the container, updates the indicator and moves the search box off the pages and back.
 * current_page_ and page_count_ tie these steps together, while guard_ marks the time in which
 * pages are moving or an effect runs.
 */
#include "view/launcher_grid.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/launcher_settings.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "usage/usage_order.h"
#include "view/caption_style.h"
#include "view/grid_rounding.h"
#include "view/item_scene.h"
#include "view/folder_children.h"
#include "view/page_navigation.h"

namespace nimbril {

namespace {

constexpr double kSlideSeconds = 0.6;
// A starting value only: AnimateCurrentPageZ sets the duration again for each run.
constexpr double kPageZSeconds = 0.2;
constexpr std::uint32_t kDeletePageDelayMs = 100;

}  // namespace

// Caption font as the settings give it; the stored size is a pixel height.
scene::FontSpec CaptionFont(const LauncherSettings& s) {
  scene::FontSpec font;
  font.family = s.ShortcutCaptionFontName;
  font.size_px = static_cast<float>(s.ShortcutCaptionFontSize);
  const FontStyle style = FontStyleFromText(s.ShortcutCaptionFontStyle);
  font.bold = style.bold;
  font.italic = style.italic;
  font.underline = style.underline;
  font.strikeout = style.strikeout;
  font.antialias = true;
  return font;
}

LauncherGrid::LauncherGrid(scene::Scene& scene, const LauncherSettings& settings,
                           const OverlayState& overlays, TimerHost* timers)
    : scene_(scene), settings_(settings), overlays_(overlays), guard_(timers), tm_del_page_(timers) {
  scene::Node& root = scene_.Root();
  bg_img_ = &root.Add<scene::ImageNode>(scene::PositionMode::Centre);
  bg_img_->SetName(L"bgImg");
  bg_img_->SetHitTest(false);
  bg_img_->SetOpaque(true);

  pages_container_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  pages_container_->SetName(L"PagesContainer");
  pages_container_->SetCanFocus(true);
  pages_container_->SetDepth(1);
  slide_ = &pages_container_->AddFloatAnimation(L"Position.X");
  slide_->duration = kSlideSeconds;
  slide_->type = scene::AnimationType::Out;
  slide_->interpolation = scene::Interpolation::Quintic;
  slide_->whole_steps = true;
  slide_->on_finish = [this](scene::Animation&) { OnSlideFinished(); };

  search_box_ = std::make_unique<SearchBox>(root);
  search_box_->SetFontFamily(settings_.ShortcutCaptionFontName);

  lpi_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  lpi_->SetName(L"lpi");
  lpi_->SetHitTest(false);
  // SetClientSize reads this height back to divide the client area between pages and strip. A
  // negative offset gives a strip of height 0.
  lpi_->SetHeight(static_cast<float>(std::max(0, settings_.PageIndicatorBottomOffset)));
  pi_ = &lpi_->Add<scene::TkxPageIndicator>();
  pi_->SetName(L"pi");
  pi_->SetIsHorz(true);
  pi_->SetAutoSize(false);  // spans the strip; the dots are centred in it
  pi_->SetCenter(true);
  pi_->SetSeparation(5);
  pi_->SetMaxDisplayPageCount(20);
  pi_->SetSrcComb(L"Images\\checkbutton.png");
  pi_->on_change = [this](scene::TkxPageIndicator&) { OnIndicatorChange(); };
  txt_fps_ = &lpi_->Add<scene::TextNode>();
  txt_fps_->SetName(L"txtFPS");
  txt_fps_->SetVisible(false);
  txt_fps_->SetHitTest(false);

  // Only the lower bound can be applied here, as the page count is not known yet;
  // ComputeGridMetrics clamps the page against the document's count.
  current_page_ = std::max(0, settings_.DefPageIndex);

  tm_del_page_.Name = L"tmDelPage";
  tm_del_page_.SetEnabled(false);
  tm_del_page_.SetInterval(kDeletePageDelayMs);
  tm_del_page_.SetOnTimer([this](TXTimer& timer) {
    RemoveEmptyLastPages();
    // Stopped after the removals: leaving a removed current page goes back a
    // page, which would arm the timer again for nothing.
    timer.SetEnabled(false);
  });
}

LauncherGrid::~LauncherGrid() = default;

scene::Node& LauncherGrid::RootMain() { return scene_.Root(); }

// Null both for an index outside the slots and for a page whose layer has not been made, so
// callers check the result instead of the index.
scene::Node* LauncherGrid::PageLayer(int i) const {
  return i >= 0 && i < kPageLayerSlots ? page_layers_[i] : nullptr;
}

// The strip keeps its height and the pages get the rest: a client height of 1000 with a strip of
// 40 gives pages of 960 and puts the strip at 960. A client area lower than the strip gives a page
// height of 0. The container and the items are not touched, so a new size shows on the pages only
// after new metrics and a layout.
void LauncherGrid::SetClientSize(int width, int height) {
  scene_.SetSize(width, height);
  page_width_ = width;
  page_height_ = std::max(0, height - static_cast<int>(std::lround(lpi_->Height())));
  pnlSearch().SetBounds(0, 0, static_cast<float>(page_width_), static_cast<float>(page_height_));
  lpi_->SetBounds(0, static_cast<float>(page_height_), static_cast<float>(page_width_),
                  lpi_->Height());
  // The dots' row spans the strip so that centring puts them mid-screen.
  pi_->SetAlign(scene::Align::None);
  pi_->SetBounds(0, 0, static_cast<float>(page_width_), lpi_->Height());
  pi_->Realign();
}

// Uses the caption height of the last measurement, or the start value before there was one;
// LayoutItems measures again and corrects the metrics. A document without a root counts as one
// page.
void LauncherGrid::ComputeGridMetrics(const ItemsDocument& document) {
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  metrics_ = nimbril::ComputeGridMetrics(GridSettingsFrom(settings_), page_width_, page_height_,
                                         caption_height_);
  page_count_ = document.root() ? CountItemPages(*document.root()) : 1;
  current_page_ = ClampPage(current_page_, page_count_);
}

// Changes the number only. The container and the indicator stay as they are until a layout or
// GoToPage brings them in line.
void LauncherGrid::SetCurrentPage(int page) { current_page_ = ClampPage(page, page_count_); }

// Does nothing for an index out of range or a slot already filled, so it can be called repeatedly.
// The layer starts hidden at size 1 by 1; LayoutPagesContainer gives it its bounds and
// UpdatePageVisibility shows it.
void LauncherGrid::CreatePageLayer(int i) {
  if (i < 0 || i >= kPageLayerSlots || page_layers_[i]) return;
  auto& layer = pages_container_->Add<scene::Node>(scene::PositionMode::Centre);
  layer.SetHitTest(false);
  layer.SetSize(1, 1);
  layer.SetDepth(1);
  layer.SetTag(i);
  layer.SetVisible(false);
  page_layers_[i] = &layer;
  scene::FloatAnimation& z = layer.AddFloatAnimation(L"Position.Z");
  z.duration = kPageZSeconds;
  z.on_finish = [this, i](scene::Animation& animation) {
    // A copy: the handler may start the next run, which replaces it.
    const auto finished = page_z_finished_[i];
    if (finished) finished(static_cast<scene::FloatAnimation&>(animation).stop_value);
  };
  page_z_[i] = &z;
}

// True means a run was started and finished will be called if it reaches its end. On false the
// callback is dropped uncalled, so the caller has to go on by itself.
bool LauncherGrid::AnimateCurrentPageZ(float from, float to, double seconds,
                                       std::function<void(float stop_value)> finished) {
  scene::Node* page = CurrentPageLayer();
  if (!page) return false;
  scene::FloatAnimation* z = PageZAnimation(current_page_);
  if (!z) {
    page->SetZ(to);
    return false;
  }
  // The old run is stopped before its callback is overwritten, so its end cannot be reported to
  // the new waiter. The previous callback is discarded without a call.
  z->Stop();
  page_z_finished_[current_page_] = std::move(finished);
  z->start_from_current = false;
  z->start_value = from;
  z->stop_value = to;
  z->duration = seconds;
  z->Start();
  return true;
}

void LauncherGrid::SetEffectGuard(bool on) {
  if (on) {
    guard_.SetGuard();
  } else {
    guard_.ReleaseAfterDelay();
  }
}

scene::Node* LauncherGrid::VisibleSearchPanel() {
  return pnlSearch().Visible() ? &pnlSearch() : nullptr;
}

void LauncherGrid::ShowPages(bool visible) { pages_container_->SetVisible(visible); }

void LauncherGrid::FocusPages() { scene_.SetFocus(pages_container_); }

bool LauncherGrid::PageSlideRunning() const { return slide_->IsRunning(); }

scene::FloatAnimation* LauncherGrid::PageZAnimation(int page) const {
  return page >= 0 && page < kPageLayerSlots ? page_z_[page] : nullptr;
}

void LauncherGrid::DestroyPageLayers() {
  if (before_pages_destroyed_) before_pages_destroyed_();
  // The search box must not go down with the page that carries it.
  PlaceSearchBox(false);
  for (scene::Node*& layer : page_layers_) {
    if (layer) pages_container_->RemoveChild(*layer);
    layer = nullptr;
  }
  // The depth animations were added to the layers just removed, so these pointers must not outlive
  // them.
  page_z_.fill(nullptr);
  // Without this, a new layer in the same slot could report its end to someone who waited for the
  // old page.
  for (auto& finished : page_z_finished_) finished = nullptr;
}

// Pages lie side by side in container coordinates: at a width of 800, three pages make a container
// 2400 wide with page 2 at 1600. Layers past the page count are hidden but kept.
void LauncherGrid::LayoutPagesContainer() {
  scene::UpdateScope update(scene_);
  const float w = static_cast<float>(page_width_);
  const float h = static_cast<float>(page_height_);
  pages_container_->SetBounds(PagesContainerLeft(current_page_, page_width_), 0,
                              page_count_ * w, h);
  for (int i = 0; i < kMaxPages; ++i) {
    scene::Node* page = page_layers_[i];
    if (!page) continue;
    if (i < page_count_) page->SetBounds(i * w, 0, w, h);
    else page->SetVisible(false);
  }
  // A page's new size moves the centre the box is placed from.
  scene::Node* box_parent = pnlSbox().Parent();
  // True only while the box sits on a page layer, whose parent is the container. A box taken off
  // the pages for a move stays off.
  if (box_parent && box_parent->Parent() == pages_container_) PlaceSearchBox(true);
}

// Without a glyph source the earlier metrics stand. The result is also kept in caption_height_, so
// that the next ComputeGridMetrics starts from the measured height; the line height is capped at
// 100 pixels.
void LauncherGrid::MeasureCaption() {
  scene::GlyphSource* glyphs = scene_.Glyphs();
  if (!glyphs) return;
  const float h = std::min(glyphs->LineHeight(CaptionFont(settings_)), 100.0f);
  ApplyCaptionMeasurement(metrics_, h);
  caption_height_ = metrics_.caption_height;
}

// Falls back to page 0 when the wanted page has no layer, making that layer if needed, so that an
// item always gets a parent.
scene::Node& LauncherGrid::ParentFor(int page) {
  scene::Node* layer = page_layers_[ClampPage(page, page_count_)];
  if (!layer) {
    CreatePageLayer(0);
    layer = page_layers_[0];
  }
  return *layer;
}

bool LauncherGrid::LayoutItems(ItemList& items, ItemsDocument& document) {
  scene::UpdateScope update(scene_);
  LayoutPagesContainer();
  items.SortByKey();
  MeasureCaption();
  bool changed = false;
  TakenSlots taken;
  std::vector<TscItemData*> order;
  std::vector<TscItemData*> moved;
  order.reserve(items.size());
  // Plain pointers are collected so that ordering by usage leaves the list itself alone.
  for (const auto& entry : items) order.push_back(entry.item.get());
  // The most used shortcuts take the first free slots of their pages.
  if (settings_.AutoArrangeIconsByUsage && usage_ranking_) ReorderByUsage(order, *usage_ranking_);
  for (TscItemData* item : order) {
    if (!item) continue;
    try {
      // The page count is read anew for each item, since the loop below may raise it: with three
      // pages, a slot on page 3 adds a fourth. The loop also ends when AddPage finds no room.
      const GridSlot slot = FindFreeSlot({item->page, item->index}, settings_.AutoArrangeIcons,
                                         metrics_.items_per_page, page_count_, taken);
      // An overflow into the page after the last one opens it.
      while (slot.page >= page_count_ && AddPage()) {
      }
      // Kept because the two blocks below overwrite the item's own slot; the comparison further
      // down decides whether its key must be renewed.
      const GridSlot before{item->page, item->index};
      if (slot.index != item->index) {
        item->index = slot.index;
        document.WriteAttrInt(item->ItemNode, "index", slot.index, ItemsDocument::kAlwaysWrite);
        changed = true;
      }
      if (slot.page != item->page) {
        item->page = slot.page;
        document.WriteAttrInt(item->ItemNode, "page", slot.page, ItemsDocument::kAlwaysWrite);
        changed = true;
      }
      // Recorded before the scene objects are looked up, so an item without any still holds its
      // slot against later items.
      taken.Add(slot);
      if (!(slot == before)) moved.push_back(item);
      ItemScene* objects = SceneOf(*item);
      if (!objects) continue;
      SizeItemScene(*objects, metrics_);
      scene::Node& parent = ParentFor(slot.page);
      MoveItemLayer(*objects, parent);
      objects->HostLayout = &parent;
      const SlotPosition pos = SlotLayerPosition(metrics_, slot.index);
      objects->ItemLayer->SetLeftTop(pos.left, pos.top);
      item->SlotX = pos.left;
      item->SlotY = pos.top;
      if (item->isFolder && !item->Children.empty()) {
        // The call stands on the left of the || on purpose: the other way round, an earlier change
        // would skip the folder's layout.
        changed = LayoutFolderChildren(*item, document) || changed;
      }
    } catch (const std::exception&) {
      // One bad item never stops the pass.
    }
  }
  // Keys follow the new slots; Rekey keeps the list in (page, index) order.
  for (TscItemData* item : moved) items.Rekey(item);
  items.SortByKey();
  UpdatePageIndicator();
  return changed;
}

// Sizes the children even when no number changed, since the metrics may have. The result says only
// whether the document was changed.
bool LauncherGrid::LayoutFolderChildren(TscItemData& folder, ItemsDocument& document) {
  const bool renumbered = RenumberFolderChildren(folder, document);
  for (const auto& child : folder.Children) {
    if (ItemScene* child_objects = child.item ? SceneOf(*child.item) : nullptr) {
      SizeItemScene(*child_objects, metrics_);
    }
  }
  return renumbered;
}

// A folder child is skipped when its folder has no scene objects, so a folder has to be built
// before its children.
void LauncherGrid::BuildItemScene(TscItemData& item) {
  scene::Node* host = pages_container_;
  if (item.ParentFolder) {
    host = FolderLayoutOf(*item.ParentFolder);
    if (!host) return;
  }
  ApplyCaptionStyle(nimbril::BuildItemScene(*host, item, metrics_, pictures_), settings_);
  if (input_binder_) input_binder_->BindItemInput(item);
}

// The layout hangs under the scene's root, not under a page, so DestroyPageLayers leaves it in
// place.
scene::Node* LauncherGrid::FolderLayoutOf(TscItemData& folder) {
  ItemScene* objects = SceneOf(folder);
  if (!objects) return nullptr;
  if (!objects->FolderLayout) {
    objects->FolderLayout = &scene_.Root().Add<scene::Node>(scene::PositionMode::Centre);
    objects->FolderLayout->SetVisible(false);
    // Presses between the children reach what lies under the layout.
    objects->FolderLayout->SetHitTest(false);
  }
  return objects->FolderLayout;
}

void LauncherGrid::UpdatePageVisibility(bool only_current) {
  scene::UpdateScope update(scene_);
  for (int i = 0; i < page_count_ && i < kPageLayerSlots; ++i) {
    if (page_layers_[i]) {
      page_layers_[i]->SetVisible(IsPageVisible(i, current_page_, page_count_, only_current));
    }
  }
}

void LauncherGrid::UpdatePageIndicator() {
  UpdatePageVisibility(false);
  // Setting the values below can raise the indicator's change event; the flag makes
  // OnIndicatorChange ignore it instead of starting another move.
  indicator_guard_ = true;
  pi_->SetPageCount(page_count_);
  // The indicator counts from 1 and the grid from 0; OnIndicatorChange subtracts the 1 again.
  pi_->SetPageIndex(current_page_ + 1);
  indicator_guard_ = false;
}

bool LauncherGrid::NavigationBlocked() {
  return overlays_.FolderOpen() || VisibleSearchPanel() != nullptr;
}

void LauncherGrid::GoToPage(int page, bool animated) {
  if (NavigationBlocked()) return;
  // Done while current_page_ still names the old page, because PlaceSearchBox works with that
  // page's layer.
  PlaceSearchBox(false);
  const bool was_sliding = slide_->IsRunning();
  // Stopped before the position is read, so a new move starts from where the interrupted slide had
  // got to.
  slide_->Stop();
  const int target = ClampPage(page, page_count_);
  const float left = PagesContainerLeft(target, page_width_);
  // Compares positions, not page numbers: after a swipe that did not flip, the target is the
  // current page but the container is out of place and still has to slide back.
  if (pages_container_->Left() == left) {
    // Already there: no slide, so no guard that only a slide's end would
    // release; a slide stopped just now will not finish, so release its guard.
    if (was_sliding) guard_.ReleaseAfterDelay();
    PlaceSearchBox(true);
    return;
  }
  guard_.SetGuard();
  const int previous = current_page_;
  if (animated) {
    // Position.X is the centre; slide it by the same distance as the left edge.
    const float delta = left - pages_container_->Left();
    slide_->start_from_current = true;
    // If the left edge has to go from -800 to -1600, delta is -800 and the centre ends 800 below
    // its present X.
    slide_->stop_value = pages_container_->X() + delta;
    slide_->Start();
  } else {
    pages_container_->SetLeftTop(left, pages_container_->Top());
  }
  // Set when the slide starts, not when it ends, so a NextPage during a slide from 1 to 2 asks for
  // page 3.
  current_page_ = target;
  UpdatePageIndicator();
  // Without a slide no finish event comes, so its work is done here. It must follow the change of
  // current_page_, or the box would land on the old page.
  if (!animated) OnSlideFinished();
  // Going from page 3 to 2 arms the timer, going from 2 to 3 does not: moving forward leaves no
  // page behind at the end.
  if (page < previous && page_count_ > 1 && !overlays_.DragIconVisible()) StartDeletePageTimer();
}

void LauncherGrid::OnSlideFinished() {
  guard_.ReleaseAfterDelay();
  PlaceSearchBox(true);
}

void LauncherGrid::PlaceSearchBox(bool on_page) {
  search_box_->Place(PageLayer(current_page_), on_page, static_cast<float>(page_width_),
                     static_cast<float>(settings_.searchBoxOffsetY));
}

void LauncherGrid::OnIndicatorChange() {
  if (indicator_guard_) return;
  const IndicatorMove plan = PlanIndicatorMove(pi_->PageIndex() - 1, current_page_, page_count_);
  if (!plan.move) return;
  if (plan.jump) {
    // A page away from the current one may be hidden, so it is shown before the container jumps
    // there.
    if (scene::Node* layer = PageLayer(plan.jump_page)) layer->SetVisible(true);
    // The jump leaves current_page_ alone, so GoToPage still sees the page the user really came
    // from when it decides whether the move went back.
    pages_container_->SetLeftTop(PagesContainerLeft(plan.jump_page, page_width_),
                                 pages_container_->Top());
  }
  GoToPage(plan.target, true);
}

}  // namespace nimbril
