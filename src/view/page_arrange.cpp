/*
 * Gives launcher items their page and slot and keeps the item's fields, its element in the items
 * document and its scene layer in step. The page-wide operations first work out an order, then
 * call MoveItemTo for one item at a time, and that is where page and index change. MoveItemTo does
 * not check whether another item holds the slot, so its callers renumber the page around it.
 * Nested calls share depth_, which postpones the save until the whole change is complete.
 */
#include "view/page_arrange.h"

#include <algorithm>
#include <cmath>

#include "app/launcher_settings.h"
#include "base/text.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/items_document.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/node.h"
#include "usage/usage_order.h"
#include "view/grid_metrics.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

// Layer positions are floats and may be caught mid-slide; less than half a pixel apart counts as
// the same place.
bool NearlyAt(float a, float b) { return std::fabs(a - b) < 0.5f; }

}  // namespace

PageArranger::SaveOnce::~SaveOnce() {
  if (--arranger_.depth_ == 0) arranger_.host_.SaveItemsIfModified();
}

PageArranger::PageArranger(LauncherGrid& grid, ItemList& items, ItemsDocument& document,
                           const LauncherSettings& settings, const UsageRanking& ranking,
                           ArrangeHost& host)
    : grid_(grid), items_(items), document_(document), settings_(settings), ranking_(ranking), host_(host) {}

void PageArranger::MoveItemTo(TscItemData& item, int page, bool animated, int index) {
  if (page < 0 || index < 0) return;
  // A page past the last one opens first; beyond the last page there can be, nothing moves.
  while (page >= grid_.PageCount() && grid_.AddPage()) {
  }
  if (page >= grid_.PageCount()) return;
  // Taken only after the page is known to exist, so a refused move never reaches the host.
  SaveOnce save(*this);
  const SlotPosition target = SlotLayerPosition(grid_.Metrics(), index);
  ItemScene* objects = SceneOf(item);
  // Matching numbers alone are not enough: a layer dragged away from its slot must still be put
  // back. In that case nothing is written to the document and only the layer moves.
  const bool in_place = item.page == page && item.index == index &&
                        (!objects || !objects->ItemLayer ||
                         (NearlyAt(objects->ItemLayer->Left(), target.left) &&
                          NearlyAt(objects->ItemLayer->Top(), target.top)));
  if (in_place) return;
  // PlaceLayer reads these two fields, so they are set before it runs.
  item.SlotX = target.left;
  item.SlotY = target.top;
  const bool moved_slot = item.page != page || item.index != index;
  if (item.index != index) {
    item.index = index;
    document_.WriteAttrInt(item.ItemNode, "index", index, ItemsDocument::kAlwaysWrite);
  }
  if (item.page != page) {
    item.page = page;
    document_.WriteAttrInt(item.ItemNode, "page", page, ItemsDocument::kAlwaysWrite);
    if (objects) {
      // The page may not have a layer yet, so it is created before the lookup.
      grid_.CreatePageLayer(page);
      if (scene::Node* layer = grid_.PageLayer(page)) {
        MoveItemLayer(*objects, *layer);
        objects->HostLayout = layer;
      }
    }
  }
  // Done once page and index both have their final values, because the list is ordered by them.
  if (moved_slot) items_.Rekey(&item);
  PlaceLayer(item, animated);
}

void PageArranger::PlaceLayer(TscItemData& item, bool animated) {
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->ItemLayer) return;
  PlaceLayerAt(*objects->ItemLayer, item.SlotX, item.SlotY, animated && host_.LauncherShowing(), kMoveSeconds,
               scene::Interpolation::Quintic);
}

std::vector<std::uint64_t> PageArranger::PageItemIds(int page, bool by_usage) const {
  std::vector<TscItemData*> on_page = ItemsOnPage(items_, page);
  if (by_usage && settings_.AutoArrangeIconsByUsage) ReorderByUsage(on_page, ranking_);
  std::vector<std::uint64_t> ids;
  ids.reserve(on_page.size());
  for (const TscItemData* item : on_page) ids.push_back(item->id);
  return ids;
}

// Closes gaps: items at indexes 0, 2 and 5 end at 0, 1 and 2. The slot advances only for items
// actually placed, so a skipped id leaves no hole.
void PageArranger::ArrangePage(int page, bool animated, bool by_usage) {
  SaveOnce save(*this);
  const std::vector<std::uint64_t> ids = PageItemIds(page, by_usage);
  int slot = 0;
  for (std::uint64_t id : ids) {
    TscItemData* item = FindItemById(items_, id);
    if (!item || item->ParentFolder) continue;
    MoveItemTo(*item, page, animated, slot++);
  }
}

// Slot is counted in the order before the item is taken out. With A B C D, moving A to slot 2
// lowers the slot to 1, and the result is B A C D: A lands in front of the item that held slot 2.
// The page may end up with more items than slots; passing those on is a separate call.
void PageArranger::InsertIntoPage(TscItemData& item, int page, int slot) {
  if (item.ParentFolder || page < 0) return;
  while (page >= grid_.PageCount() && grid_.AddPage()) {
  }
  if (page >= grid_.PageCount()) return;
  SaveOnce save(*this);
  std::vector<TscItemData*> order = ItemsOnPage(items_, page);
  const auto own = std::find(order.begin(), order.end(), &item);
  if (own != order.end()) {
    // Taking it out first shifts every later slot down by one.
    if (own - order.begin() < slot) --slot;
    order.erase(own);
  }
  // Clamped after the removal, since the order may just have become one shorter.
  slot = std::clamp(slot, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + slot, &item);
  // Read before the loop, which overwrites item.page.
  const int former_page = item.page;
  int index = 0;
  for (TscItemData* on_page : order) {
    MoveItemTo(*on_page, page, /*animated=*/on_page != &item, index++);
  }
  if (former_page != page) ArrangePage(former_page, false, false);
}

// The outputs are written only when the result is true. The index is the target page's item count,
// the first slot behind its items when the page has no gaps.
bool PageArranger::OverflowTarget(int page, int* to_page, int* to_index) {
  const int per_page = grid_.Metrics().items_per_page;
  const int next = page + 1;
  // The next page, added when missing; a full one sends the item to a new page.
  if (next < grid_.PageCount() || grid_.AddPage()) {
    const int next_count = CountItemsOnPage(items_, next);
    if (next_count < per_page) {
      *to_page = next;
      *to_index = next_count;
      return true;
    }
    if (grid_.AddPage()) {
      *to_page = grid_.PageCount() - 1;
      *to_index = 0;
      return true;
    }
  }
  // No page can be added: the next page with room after this one, else from the first.
  const int pages = grid_.PageCount();
  // Starting at 1 leaves the overfull page itself out: with 4 pages and page 2 the order is 3, 0,
  // 1.
  for (int k = 1; k < pages; ++k) {
    const int candidate = (page + k) % pages;
    const int count = CountItemsOnPage(items_, candidate);
    if (count < per_page) {
      *to_page = candidate;
      *to_index = count;
      return true;
    }
  }
  return false;
}

// Each round takes one item off the page and never puts it back there, so the loop ends: 22 items
// on a page of 20 take two rounds.
void PageArranger::PassOverflow(int page) {
  const int per_page = grid_.Metrics().items_per_page;
  if (!settings_.AutoArrangeIcons || per_page <= 0 || page < 0) return;
  SaveOnce save(*this);
  for (;;) {
    // Read afresh each round, because the previous move changed the list.
    const std::vector<TscItemData*> on_page = ItemsOnPage(items_, page);
    if (static_cast<int>(on_page.size()) <= per_page) return;
    int to_page = 0;
    int to_index = 0;
    if (!OverflowTarget(page, &to_page, &to_index)) return;
    MoveItemTo(*on_page.back(), to_page, false, to_index);
    ArrangePage(to_page, false, false);
  }
}

void PageArranger::ArrangeAfterStart(TscItemData& item) {
  if (item.ParentFolder || !settings_.AutoArrangeIconsByUsage) return;
  SaveOnce save(*this);
  if (item.page == 0) {
    ArrangePage(0, true, true);
    return;
  }
  // Its place on the first page is its place in the whole list in usage order.
  std::vector<TscItemData*> order;
  order.reserve(items_.size());
  for (const auto& entry : items_) order.push_back(entry.item.get());
  ReorderByUsage(order, ranking_);
  const auto at = std::find(order.begin(), order.end(), &item);
  if (at == order.end()) return;
  const int former_page = item.page;
  // This index may be shared with another item or lie past the page's slots; the ArrangePage call
  // that follows turns it into a proper one.
  MoveItemTo(item, 0, false, static_cast<int>(at - order.begin()));
  ArrangePage(0, false, true);
  ArrangePage(former_page, false, true);
  // Must come after page 0 is in usage order, so that the item passed on is the last in that
  // order. It does nothing while AutoArrangeIcons is off.
  PassOverflow(0);
  if (grid_.PageCount() > 1) grid_.StartDeletePageTimer();
}

void PageArranger::ArrangeAfterSearchStart(TscItemData& item) {
  if (item.ParentFolder || !settings_.AutoArrangeIconsByUsage) return;
  ArrangePage(item.page, false, true);
}

}  // namespace nimbril
