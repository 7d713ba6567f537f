#include "view/grid_slots.h"

#include <algorithm>

namespace nimbril {

GridSlot FindFreeSlot(GridSlot current, bool auto_arrange, int items_per_page,
                      const TakenSlots& taken) {
  items_per_page = std::max(1, items_per_page);
  GridSlot slot{std::max(0, current.page), auto_arrange ? 0 : std::max(0, current.index)};
  for (;;) {
    while (slot.index < items_per_page && taken.Contains(slot)) ++slot.index;
    if (slot.index < items_per_page) return slot;
    // The rule restarts on the next page "under the same rule": the item's index
    // is now 0, so both modes start there.
    ++slot.page;
    slot.index = 0;
  }
}

std::vector<GridSlot> AssignSlots(const std::vector<GridSlot>& items, bool auto_arrange,
                                  int items_per_page) {
  TakenSlots taken;
  std::vector<GridSlot> out;
  out.reserve(items.size());
  for (const GridSlot& item : items) {
    const GridSlot slot = FindFreeSlot(item, auto_arrange, items_per_page, taken);
    taken.Add(slot);
    out.push_back(slot);
  }
  return out;
}

}  // namespace nimbril
