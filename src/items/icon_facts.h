#pragma once
// What the icon tasks need to know about items, copied on the main thread when a
// task starts, so that a worker never reads an item the main thread may change.
// Results travel back keyed by the item's id.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "items/item_list.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril {

class TscItemData;

struct ItemIconFacts {
  std::uint64_t id = 0;
  std::wstring icon;
  std::wstring path;
};

struct FolderIconFacts {
  std::uint64_t id = 0;
  std::wstring folderGUID;
  bool customfolderIcon = false;
  std::vector<ItemIconFacts> children;  // in Children order
};

// One top-level item of a page: a shortcut or a folder.
struct PageEntryFacts {
  bool is_folder = false;
  ItemIconFacts shortcut;
  FolderIconFacts folder;
};

ItemIconFacts ItemFacts(const TscItemData& item);
FolderIconFacts FolderFacts(const TscItemData& folder);

// The top-level items of the page in list order, skipping those the view has not
// given an icon image (has_icon_image false).
std::vector<PageEntryFacts> SnapshotPage(const ItemList& items, int page,
                                         const std::function<bool(const TscItemData&)>& has_icon_image);

// A finished picture for one item, decoded by a worker.
struct ItemPicture {
  std::uint64_t item_id = 0;
  raster::SharedBitmap picture;
  std::optional<std::wstring> icon_field;  // a new `icon` value found by extraction
  bool is_folder_picture = false;
};

}  // namespace nimbril
