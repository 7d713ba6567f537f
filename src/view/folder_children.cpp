#include "view/folder_children.h"

#include <algorithm>
#include <vector>

#include "items/item_data.h"
#include "items/items_document.h"

namespace nimbril {

bool RenumberFolderChildren(TscItemData& folder, ItemsDocument& document) {
  std::vector<TscItemData*> order;
  order.reserve(folder.Children.size());
  for (const auto& entry : folder.Children) {
    if (entry.item) order.push_back(entry.item.get());
  }
  // Equal indexes keep the folder's own order.
  std::stable_sort(order.begin(), order.end(),
                   [](const TscItemData* a, const TscItemData* b) { return a->index < b->index; });
  bool changed = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    TscItemData& child = *order[i];
    const int index = static_cast<int>(i);
    child.page = 0;
    if (child.index != index) {
      child.index = index;
      if (child.ItemNode) {
        document.WriteAttrInt(child.ItemNode, "index", index, ItemsDocument::kAlwaysWrite);
      }
      changed = true;
    }
  }
  // Rekeying in the new order leaves the list sorted by the new keys.
  for (TscItemData* child : order) folder.Children.Rekey(child);
  folder.Children.SortByKey();
  return changed;
}

}  // namespace nimbril
