/*
 * Adds and removes items by changing the XML document first and the model second. A new item is
 * written as attributes, saved unless the caller defers that, and then built by the loader from
 * the same element, so it gets the trimming, defaults and limits of an item read from disk.
 * Removal cuts the items' pointers to their elements and then saves.
 */
#include "items/item_edit.h"

#include <algorithm>

#include "base/text.h"

namespace nimbril {
namespace {

// A shortcut file given with its folder; a bare name already lies in the links folder.
bool IsLinkToCopy(std::wstring_view path) {
  // "C:\a\Game.lnk" qualifies; "Game.lnk" does not, as its file name is the whole path, and
  // neither does a bare ".lnk".
  return path.size() > 4 && EqualsNoCase(path.substr(path.size() - 4), L".lnk") &&
         ItemFileName(path).size() != path.size();
}

}  // namespace

std::wstring CaptionFromPath(std::wstring_view path) {
  // Just one backslash goes. "C:\" becomes "C:", which has nothing after the colon, so its caption
  // is "unknown".
  if (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
  std::wstring title = ItemFileTitle(path);
  return title.empty() ? L"unknown" : title;
}

std::wstring StockIconFor(std::wstring_view path, bool is_existing_folder) {
  const std::wstring_view trimmed = TrimView(path);
  if (StartsWithNoCase(trimmed, L"http://")) return L"Default\\http.png";
  if (StartsWithNoCase(trimmed, L"ftp://")) return L"Default\\ftp.png";
  // Tested before the folder flag, so a drive root gets the disk picture even when the caller
  // reports it as an existing folder.
  if (IsDriveRootPath(path)) return L"Default\\Disk.png";
  if (is_existing_folder) return L"Default\\Folder.png";
  return L"";
}

std::shared_ptr<TscItemData> AddItem(ItemsStore& store, ItemLoadContext& context, ItemList& items,
                                     const AddItemRequest& request, const AddItemEnvironment& env) {
  ItemsDocument& doc = store.document();
  XmlElement* e = doc.AppendElement(doc.root(), "item");
  if (!e) return nullptr;

  std::wstring path = request.path;
  if (IsLinkToCopy(path) && env.copy_into_links) {
    const std::wstring name(ItemFileName(path));
    // A failed copy keeps the original path, and the item is still added.
    if (std::optional<std::wstring> copied = env.copy_into_links(path, name)) path = *copied;
  }
  doc.WriteAttrString(e, "path", path, L"");
  // Taken from the path after the copy, so a numbered name given by the copy shows in the caption.
  doc.WriteAttrString(e, "text", request.caption.empty() ? CaptionFromPath(path) : request.caption, L"");
  doc.WriteAttrInt(e, "page", request.page, ItemsDocument::kAlwaysWrite);
  // A negative index becomes 0 here; the upper limits of page and index are applied when the
  // loader reads them back.
  doc.WriteAttrInt(e, "index", std::max(request.index, 0), ItemsDocument::kAlwaysWrite);
  doc.WriteAttrBool(e, "isFolder", false, false);
  doc.WriteAttrString(e, "arguments", request.arguments, L"");

  std::wstring icon = request.icon;
  if (icon.empty()) {
    const bool is_folder = env.folder_exists && !IsDriveRootPath(path) && env.folder_exists(path);
    icon = StockIconFor(path, is_folder);
  }
  // An icon still empty here leaves no attribute, and the loader fills in the default:
  // "C:\Tools\app.exe" gives "app.exe.png".
  doc.WriteAttrString(e, "icon", icon, L"");

  if (!request.defer_save) (void)store.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
  return LoadItemNode(context, e, items, false, nullptr);
}

std::shared_ptr<TscItemData> AddFolderItem(ItemsStore& store, ItemLoadContext& context,
                                           ItemList& items, int page, int index,
                                           std::wstring_view caption,
                                           std::wstring_view default_caption) {
  ItemsDocument& doc = store.document();
  XmlElement* e = doc.AppendElement(doc.root(), "item");
  if (!e) return nullptr;
  // Must be set before loading: the loader gives an identity only to an element marked as a
  // folder.
  doc.WriteAttrBool(e, "isFolder", true, false);
  doc.WriteAttrString(e, "text", caption.empty() ? default_caption : caption, L"");
  doc.WriteAttrInt(e, "page", page, ItemsDocument::kAlwaysWrite);
  doc.WriteAttrInt(e, "index", std::max(index, 0), ItemsDocument::kAlwaysWrite);
  (void)store.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
  // The new folder's identity is written here and reaches the disk with the next save.
  return LoadItemNode(context, e, items, false, nullptr);
}

bool RemoveItemNode(ItemsStore& store, TscItemData& item) {
  if (item.ItemNode) {
    // The children's elements lie inside the folder's element and leave the document with it, so
    // their pointers are cleared first.
    for (const auto& child : item.Children) child.item->ItemNode = nullptr;
    store.document().RemoveElement(item.ItemNode);
    item.ItemNode = nullptr;
  }
  return store.SaveItemsIfModified();
}

}  // namespace nimbril
