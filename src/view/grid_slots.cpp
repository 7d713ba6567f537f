#include "view/grid_slots.h"

#include <algorithm>

namespace nimbril {

GridSlot FindFreeSlot(GridSlot current, bool auto_arrange, int items_per_page, int page_count,
                      const TakenSlots& taken) {
  items_per_page = std::max(1, items_per_page);
  const int last_page = std::clamp(page_count, 1, kMaxPages) - 1;
  const GridSlot start{std::clamp(current.page, 0, last_page),
                       auto_arrange ? 0 : std::clamp(current.index, 0, items_per_page)};
  GridSlot slot = start;
  // The start page, every other page, then the start page again from index 0.
  for (int pages_seen = 0; pages_seen <= kMaxPages; ++pages_seen) {
    while (slot.index < items_per_page && taken.Contains(slot)) ++slot.index;
    if (slot.index < items_per_page) return slot;
    // The rule restarts on the next page "under the same rule": the item's index
    // is now 0, so both modes start there.
    slot.page = slot.page + 1 < kMaxPages ? slot.page + 1 : 0;
    slot.index = 0;
  }
  // Every slot is taken: the item shares its own.
  return {start.page, std::min(start.index, items_per_page - 1)};
}

std::vector<GridSlot> AssignSlots(const std::vector<GridSlot>& items, bool auto_arrange,
                                  int items_per_page, int page_count) {
  TakenSlots taken;
  std::vector<GridSlot> out;
  out.reserve(items.size());
  for (const GridSlot& item : items) {
    const GridSlot slot = FindFreeSlot(item, auto_arrange, items_per_page, page_count, taken);
    taken.Add(slot);
    out.push_back(slot);
  }
  return out;
}

}  // namespace nimbril
