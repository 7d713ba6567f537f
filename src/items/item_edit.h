#pragma once
// Adding and removing items: the document and model part. The caller (the view)
// then picks the new item's icon, lays the grid out again and, when asked, opens
// the item's settings.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "items/item_loader.h"
#include "items/items_store.h"

namespace nimbril {

struct AddItemRequest {
  std::wstring path;
  int page = 0;
  int index = 0;
  std::wstring icon;       // relative to the icon folder or full; empty for the usual choice
  std::wstring arguments;
  std::wstring caption;    // empty: taken from the path
  bool defer_save = false;  // one of a batch: the caller saves once after the last
};

// What adding needs to ask the machine.
struct AddItemEnvironment {
  // Copies a shortcut file into the links folder under file_name or, when a different
  // file of that name is there, a free numbered name; the name it lies under, or
  // nullopt when the copy failed.
  std::function<std::optional<std::wstring>(const std::wstring& source, const std::wstring& file_name)>
      copy_into_links;
  std::function<bool(const std::wstring& path)> folder_exists;
};

// The caption of a path with no caption of its own: its file name without the
// extension (a trailing backslash ignored, so C:\Games\ gives Games), else "unknown".
std::wstring CaptionFromPath(std::wstring_view path);

// The stock icon for a new item without one: web and ftp addresses, drive roots,
// folders; empty when the icon is to be extracted from the target.
std::wstring StockIconFor(std::wstring_view path, bool is_existing_folder);

std::shared_ptr<TscItemData> AddItem(ItemsStore& store, ItemLoadContext& context, ItemList& items,
                                     const AddItemRequest& request, const AddItemEnvironment& env);

// An empty folder at the page and index; caption, when empty, is default_caption
// (the translated "NewFolder").
std::shared_ptr<TscItemData> AddFolderItem(ItemsStore& store, ItemLoadContext& context,
                                           ItemList& items, int page, int index,
                                           std::wstring_view caption,
                                           std::wstring_view default_caption);

// Removes the item's element (with a folder's children) from the document and saves.
// The caller has taken the item out of its list. False when the save failed; the
// document then stays marked.
bool RemoveItemNode(ItemsStore& store, TscItemData& item);

}  // namespace nimbril
