#pragma once
// Questions the view asks about the items of one page (top-level items only).
#include <vector>

#include "items/item_list.h"

namespace nimbril {

class TscItemData;

// The items on page, by index.
std::vector<TscItemData*> ItemsOnPage(const ItemList& items, int page);
int CountItemsOnPage(const ItemList& items, int page);
bool IsPageFull(const ItemList& items, int page, int items_per_page);
bool IsPageEmpty(const ItemList& items, int page);
// The lowest index no item of page uses.
int FirstFreeIndex(const ItemList& items, int page);
// The first item at (page, index), or null.
TscItemData* ItemAt(const ItemList& items, int page, int index);
bool IsSlotUsed(const ItemList& items, int page, int index);
// The child of a folder with that index, or null.
TscItemData* FolderChildAt(const TscItemData& folder, int index);

}  // namespace nimbril
