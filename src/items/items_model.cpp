#include "items/items_model.h"

namespace nimbril {

ItemsLoadOutcome LoadItemsModel(ItemsStore& store, ItemLoadContext& context, ItemList& items,
                                const std::function<void(ItemsDocument&)>& fill_default,
                                const ItemsLoadSteps& grid) {
  ItemsLoadOutcome outcome;
  ClearItems(items, store.document());
  outcome.open = store.Open(fill_default);
  outcome.capacity = grid.size_grid ? grid.size_grid(store.document()) : 0;
  LoadRootItems(context, outcome.capacity, items);
  if (grid.arrange) grid.arrange(items, store.document());
  // Repairs of the load (a new folder identity, a slot brought into range) and the
  // layout's renumbering reach the disk now; a failed save keeps the document
  // marked, so the next one retries.
  static_cast<void>(store.SaveItemsIfModified());
  return outcome;
}

}  // namespace nimbril
