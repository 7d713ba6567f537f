#pragma once
// Where an item added from outside (a second start, Send-To, a dropped file) goes:
// the first free slot of the current page, else of the pages after it, adding a
// page when every existing page after it is full.
#include <optional>

namespace nimbril {

class ItemList;

struct NewItemSlot {
  int page = 0;
  int index = 0;
  bool adds_page = false;  // the page does not exist yet: the grid adds it first
};

// nullopt when the current page and every page after it, up to the last page the
// launcher can have, are full.
std::optional<NewItemSlot> SlotForNewItem(const ItemList& items, int current_page, int page_count,
                                          int items_per_page);

}  // namespace nimbril
