#include "items/items_model.h"

namespace nimbril {

ItemsLoadOutcome LoadItemsModel(ItemsStore& store, ItemLoadContext& context, int items_per_page,
                                ItemList& items, const std::function<void(ItemsDocument&)>& fill_default) {
  ItemsLoadOutcome outcome;
  ClearItems(items, store.document());
  outcome.open = store.Open(fill_default);
  if (const XmlElement* root = store.document().root()) outcome.pages = CountItemPages(*root);
  const std::size_t per_page = items_per_page > 0 ? static_cast<std::size_t>(items_per_page) : 1;
  outcome.capacity = per_page * static_cast<std::size_t>(outcome.pages);
  LoadRootItems(context, outcome.capacity, items);
  return outcome;
}

}  // namespace nimbril
