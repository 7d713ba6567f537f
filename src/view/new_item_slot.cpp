/*
 * Looks through the pages from the current one on and takes the first gap in their item indexes
 * that lies within the slots.
 */
#include "view/new_item_slot.h"

#include "items/item_limits.h"
#include "view/page_queries.h"

namespace nimbril {

std::optional<NewItemSlot> SlotForNewItem(const ItemList& items, int current_page, int page_count,
                                          int items_per_page) {
  if (items_per_page <= 0) return std::nullopt;
  if (current_page < 0) current_page = 0;
  for (int page = current_page; page < kMaxPages; ++page) {
    const int index = FirstFreeIndex(items, page);
    // Without a gap the index equals items_per_page or more.
    if (index < items_per_page) return NewItemSlot{page, index, page >= page_count};
  }
  return std::nullopt;
}

}  // namespace nimbril
