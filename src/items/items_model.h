#pragma once
// Loading the launcher's items, in one sequence: free the old items, open the
// items file (first creating it), size the grid from it, build the items it has
// room for, lay them out and save what the load changed. The launcher runs it;
// the grid's part comes in as steps.
#include <cstddef>
#include <functional>

#include "items/item_loader.h"
#include "items/items_store.h"

namespace nimbril {

struct ItemsLoadSteps {
  // Sizes the grid from the opened document; gives how many of the root's
  // children it has room for.
  std::function<std::size_t(const ItemsDocument&)> size_grid;
  // Puts the built items into their slots, writing slots that change into the
  // document.
  std::function<void(ItemList&, ItemsDocument&)> arrange;
};

struct ItemsLoadOutcome {
  ItemsOpenResult open = ItemsOpenResult::kLoaded;
  std::size_t capacity = 0;  // root children taken: elements past it stay unseen
};

ItemsLoadOutcome LoadItemsModel(ItemsStore& store, ItemLoadContext& context, ItemList& items,
                                const std::function<void(ItemsDocument&)>& fill_default,
                                const ItemsLoadSteps& grid);

}  // namespace nimbril
