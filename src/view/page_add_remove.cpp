/*
 * Adds and removes pages at the end of the grid and keeps the page count, the layers, the
 * container's layout and the indicator in step. Two free functions decide from the count and the
 * items alone; the grid's methods ask them before they change anything.
 */
#include "view/page_add_remove.h"

#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "toolkit/scene/node.h"
#include "view/launcher_grid.h"

namespace nimbril {

bool CanAddPage(int page_count) { return page_count < kMaxPages; }

bool CanRemoveLastPage(const ItemList& items, int page_count) {
  if (page_count <= 1) return false;
  const int last = page_count - 1;
  for (const auto& entry : items) {
    if (entry.item && entry.item->page >= last) return false;
  }
  return true;
}

bool LauncherGrid::AddPage() {
  if (!CanAddPage(page_count_)) return false;
  ++page_count_;
  CreatePageLayer(page_count_ - 1);
  LayoutPagesContainer();
  UpdatePageIndicator();
  return true;
}

bool LauncherGrid::RemoveLastPage() {
  if (!item_list_ || !CanRemoveLastPage(*item_list_, page_count_)) return false;
  const int last = page_count_ - 1;
  if (current_page_ == last) GoToPage(last - 1, false);
  // An open folder or the search panel keeps the pages still: the page stays.
  if (current_page_ == last) return false;
  if (scene::Node* layer = page_layers_[last]) {
    // The search box may sit inside this layer and would leave with it, so it is placed elsewhere
    // first.
    if (layer->IsAncestorOf(pnlSbox())) PlaceSearchBox(false);
    page_z_[last] = nullptr;
    page_layers_[last] = nullptr;
    pages_container_->RemoveChild(*layer);
  }
  --page_count_;
  LayoutPagesContainer();
  UpdatePageIndicator();
  return true;
}

void LauncherGrid::StartDeletePageTimer() {
  // Restarts the countdown when it is already running.
  tm_del_page_.SetEnabled(false);
  tm_del_page_.SetEnabled(true);
}

void LauncherGrid::RemoveEmptyLastPages() {
  // Each removal lowers page_count_, so this ends with one page at the latest, or earlier at a
  // page that must stay.
  while (RemoveLastPage()) {
  }
}

}  // namespace nimbril
