/*
 * Answers each question by going through the item list anew, so the results follow the latest page
 * and index values and nothing has to be refreshed. Entries without an item are passed over. The
 * returned pointers belong to the list's entries and must not be kept beyond the item's life.
 */
#include "view/page_queries.h"

#include <algorithm>

#include "items/item_data.h"

namespace nimbril {

std::vector<TscItemData*> ItemsOnPage(const ItemList& items, int page) {
  std::vector<TscItemData*> out;
  for (const auto& entry : items) {
    if (entry.item && entry.item->page == page) out.push_back(entry.item.get());
  }
  // Stable, so items that share an index keep their order in the list.
  std::stable_sort(out.begin(), out.end(), [](const TscItemData* a, const TscItemData* b) {
    return a->index < b->index;
  });
  return out;
}

int CountItemsOnPage(const ItemList& items, int page) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [page](const auto& e) {
    return e.item && e.item->page == page;
  }));
}

bool IsPageFull(const ItemList& items, int page, int items_per_page) {
  // With items_per_page at 0 even an empty page counts as full.
  return CountItemsOnPage(items, page) >= items_per_page;
}

bool IsPageEmpty(const ItemList& items, int page) { return CountItemsOnPage(items, page) == 0; }

int FirstFreeIndex(const ItemList& items, int page) {
  std::vector<int> used;
  for (const TscItemData* item : ItemsOnPage(items, page)) used.push_back(item->index);
  int free_index = 0;
  for (int index : used) {  // sorted by index
    // Indexes 0, 1, 1, 3 raise free_index to 2, the duplicate changes nothing, and 3 ends the
    // search with 2.
    if (index == free_index) ++free_index;
    else if (index > free_index) break;
  }
  return free_index;
}

TscItemData* ItemAt(const ItemList& items, int page, int index) {
  for (const auto& entry : items) {
    if (entry.item && entry.item->page == page && entry.item->index == index) {
      return entry.item.get();
    }
  }
  return nullptr;
}

bool IsSlotUsed(const ItemList& items, int page, int index) {
  return ItemAt(items, page, index) != nullptr;
}

TscItemData* FolderChildAt(const TscItemData& folder, int index) {
  for (const auto& entry : folder.Children) {
    if (entry.item && entry.item->index == index) return entry.item.get();
  }
  return nullptr;
}

}  // namespace nimbril
