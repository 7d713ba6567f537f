#pragma once
// Turning the elements of ItemsDocument into items.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "items/item_data.h"
#include "items/item_limits.h"
#include "items/item_list.h"
#include "items/items_document.h"

namespace nimbril {

// The view's part of building an item: choosing its host layout (the pages
// container, or its folder's FolderLayout, created on first need), giving a
// top-level folder its FolderLayout, and creating the item's scene objects with
// their first bitmaps. Called once per loaded item, parent before children.
class ItemSceneBuilder {
 public:
  virtual ~ItemSceneBuilder() = default;
  virtual void BuildItemScene(TscItemData& item) = 0;
};

struct ItemLoadContext {
  ItemsDocument& document;
  // A new folder identity in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
  std::function<std::wstring()> new_folder_guid;
  // Null while no view exists (the items are then built without scene objects).
  ItemSceneBuilder* scene = nullptr;
};

// Builds one item from an "item" element and enters it into target: in key order
// for a top-level item, at the end of a folder's Children for a folder child. Null
// for an element of any other name.
std::shared_ptr<TscItemData> LoadItemNode(ItemLoadContext& context, XmlElement* element,
                                          ItemList& target, bool in_folder, TscItemData* parent);

// Pages the document asks for: 1 + the largest "page" of the root's "item"
// children (negative or unreadable values count as 0), limited to 1..9.
int CountItemPages(const XmlElement& root);

// Loads the root's children in document order, at most capacity of them; children
// of other names count towards the limit, and those past it stay in the document
// unseen.
void LoadRootItems(ItemLoadContext& context, std::size_t capacity, ItemList& items);

// Frees every item of the list, empties it and clears the document.
void ClearItems(ItemList& items, ItemsDocument& document);

}  // namespace nimbril
