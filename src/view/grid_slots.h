#pragma once
// Slot assignment of the page grid: which (page, index) each item takes when the
// grid is laid out, given the slots earlier items took.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "items/item_limits.h"

namespace nimbril {

struct GridSlot {
  int page = 0;
  int index = 0;
  bool operator==(const GridSlot&) const = default;
};

class TakenSlots {
 public:
  bool Contains(GridSlot slot) const { return taken_.count(Key(slot)) != 0; }
  void Add(GridSlot slot) { taken_.insert(Key(slot)); }
  void Clear() { taken_.clear(); }

 private:
  static std::uint64_t Key(GridSlot s) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.page)) << 32) |
           static_cast<std::uint32_t>(s.index);
  }
  std::unordered_set<std::uint64_t> taken_;
};

// From the item's slot: the first free index on its page, starting at 0 with
// auto-arrange or at its own index without; a full page sends the search to
// index 0 of the next page, which may be one past the page_count pages there
// are (the grid then adds it). The search starts on a page that exists (a page
// before the first counts as the first, one past the last as the last), never
// goes beyond the last page the launcher can have but goes on from page 0, and
// when every slot of every page is taken gives the item its own slot there.
GridSlot FindFreeSlot(GridSlot current, bool auto_arrange, int items_per_page, int page_count,
                      const TakenSlots& taken);

// The slots of a whole list in its order, each taking its slot before the next
// is placed.
std::vector<GridSlot> AssignSlots(const std::vector<GridSlot>& items, bool auto_arrange,
                                  int items_per_page, int page_count = kMaxPages);

}  // namespace nimbril
