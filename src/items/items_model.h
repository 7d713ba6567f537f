#pragma once
// The document part of loading the launcher's items, in one call: the view runs it,
// then creates the page layers, lays the grid out (which saves when anything was
// marked) and starts the icon loading.
#include <cstddef>
#include <functional>

#include "items/item_loader.h"
#include "items/items_store.h"

namespace nimbril {

struct ItemsLoadOutcome {
  ItemsOpenResult open = ItemsOpenResult::kLoaded;
  int pages = 1;             // 1..9, from the largest "page" in the file
  std::size_t capacity = 0;  // items per page × pages: elements past it stay unseen
};

// Frees the old items, reads (or first creates, with fill_default) the items file,
// and builds the items of the root's first `capacity` children into items.
ItemsLoadOutcome LoadItemsModel(ItemsStore& store, ItemLoadContext& context, int items_per_page,
                                ItemList& items, const std::function<void(ItemsDocument&)>& fill_default);

}  // namespace nimbril
