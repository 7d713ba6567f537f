/*
 * Copies the icon-related fields of items into plain structs, with SnapshotPage building on
 * FolderFacts and ItemFacts for the entries of one page.
 */
#include "items/icon_facts.h"

#include "items/item_data.h"

namespace nimbril {

ItemIconFacts ItemFacts(const TscItemData& item) { return {item.id, item.icon, item.path}; }

FolderIconFacts FolderFacts(const TscItemData& folder) {
  FolderIconFacts facts{folder.id, folder.folderGUID, folder.customfolderIcon, {}};
  facts.children.reserve(folder.Children.size());
  for (const auto& child : folder.Children) {
    // Entries without an item are dropped, so an index here can differ from the one in Children.
    if (child.item) facts.children.push_back(ItemFacts(*child.item));
  }
  return facts;
}

std::vector<PageEntryFacts> SnapshotPage(const ItemList& items, int page,
                                         const std::function<bool(const TscItemData&)>& has_icon_image) {
  std::vector<PageEntryFacts> entries;
  for (const auto& entry : items) {
    const TscItemData* item = entry.item.get();
    if (!item || item->page != page) continue;
    // An empty has_icon_image lets every item of the page through.
    if (has_icon_image && !has_icon_image(*item)) continue;
    PageEntryFacts facts;
    facts.is_folder = item->isFolder;
    // Only the member matching is_folder is filled; the other keeps its defaults.
    if (item->isFolder) {
      facts.folder = FolderFacts(*item);
    } else {
      facts.shortcut = ItemFacts(*item);
    }
    entries.push_back(std::move(facts));
  }
  return entries;
}

}  // namespace nimbril
