/*
 * Turns XML elements into items and back out of memory again. For each element it reads the
 * fields, gives a folder its identity, lets the view build the scene, enters the item into its
 * list and then descends into a folder's children. Reading can also change the document, since
 * values out of range are corrected there. Failures are contained per step or per element, so one
 * bad entry does not stop its siblings.
 */
#include "items/item_loader.h"

#include <algorithm>

#include "base/text.h"

namespace nimbril {
namespace {

constexpr char kItemElement[] = "item";

// Steps that may fail on their own without losing the item.
template <typename F>
void Guarded(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

// An integer attribute brought into lo..hi (its default is 0); a value that was
// outside is written back as it now stands, so the file agrees with the item.
int ReadClampedInt(ItemsDocument& doc, XmlElement* e, std::string_view name, int lo, int hi) {
  const int read = doc.ReadAttrInt(e, name, 0);
  const int value = std::clamp(read, lo, hi);
  // A page of 12 is stored as 8. A page of -3 becomes 0, which is the default, so the attribute is
  // removed instead.
  if (value != read) doc.WriteAttrInt(e, name, value, 0);
  return value;
}

void ReadStoredFields(ItemsDocument& doc, XmlElement* e, TscItemData& item, bool in_folder) {
  item.text = Trim(doc.ReadAttrString(e, "text", L""));
  // Must come before the icon is read, because the icon's default is derived from the path.
  item.SetPath(Trim(doc.ReadAttrString(e, "path", L"")));
  item.arguments = Trim(doc.ReadAttrString(e, "arguments", L""));
  item.description = Trim(doc.ReadAttrString(e, "description", L""));
  item.hotkey = doc.ReadAttrString(e, "hotkey", L"");
  item.icon = doc.ReadAttrString(e, "icon", DefaultIconName(item.path));
  item.folderGUID = doc.ReadAttrString(e, "folderGUID", L"");
  item.customfolderIcon = doc.ReadAttrBool(e, "customfolderIcon", false, true);
  item.page = in_folder ? 0 : ReadClampedInt(doc, e, "page", 0, kMaxPages - 1);
  item.index = ReadClampedInt(doc, e, "index", 0, kMaxItemIndex);
  item.showCmd = doc.ReadAttrInt(e, "showCmd", 1);
  // A child is never a folder, whatever its attribute says, which ends the recursion in
  // LoadItemNode after one level.
  item.isFolder = in_folder ? false : doc.ReadAttrBool(e, "isFolder", false, true);
}

}  // namespace

std::shared_ptr<TscItemData> LoadItemNode(ItemLoadContext& context, XmlElement* element,
                                          ItemList& target, bool in_folder, TscItemData* parent) {
  if (!element || element->name() != kItemElement) return nullptr;
  auto item = std::make_shared<TscItemData>();
  item->ItemNode = element;
  item->ParentFolder = parent;
  ReadStoredFields(context.document, element, *item, in_folder);

  if (item->isFolder && item->folderGUID.empty() && context.new_folder_guid) {
    // Written back at once so that a later save keeps the same identity for the next load.
    item->folderGUID = context.new_folder_guid();
    context.document.WriteAttrString(element, "folderGUID", item->folderGUID, L"");
  }

  // Guarded apart from the list entry below: an item whose scene fails to build is still listed
  // and returned.
  if (context.scene) Guarded([&] { context.scene->BuildItemScene(*item); });
  Guarded([&] {
    std::wstring key = MakeItemKey(item->page, item->index);
    if (in_folder) target.Append(std::move(key), item);
    else target.Add(std::move(key), item);
  });
  if (item->isFolder) {
    for (XmlElement* child : element->ChildElements()) {
      // The parent pointer stays valid because the folder's own record owns this list, and
      // FreeItem clears it when the children are let go.
      Guarded([&] { LoadItemNode(context, child, item->Children, true, item.get()); });
    }
  }
  return item;
}

int CountItemPages(const XmlElement& root) {
  int largest = 0;
  for (const XmlElement* e : root.ChildElements()) {
    if (e->name() != kItemElement) continue;
    const std::string_view* raw = e->FindAttribute("page");
    int page = 0;
    // Capping before the addition below avoids overflow: a page of 2147483647 counts as 9, then
    // 10, and is clamped to 9. The raw attribute is read directly, so counting leaves the document
    // unchanged.
    if (raw && ParseItemInt(*raw, page)) largest = std::max(largest, std::min(page, kMaxPages));
  }
  return std::clamp(largest + 1, 1, kMaxPages);
}

void LoadRootItems(ItemLoadContext& context, std::size_t capacity, ItemList& items) {
  XmlElement* root = context.document.root();
  if (!root) return;
  std::size_t taken = 0;
  for (XmlElement* e : root->ChildElements()) {
    // Counted before the element's name is known; a capacity of 0 loads nothing.
    if (taken++ >= capacity) break;
    Guarded([&] { LoadItemNode(context, e, items, false, nullptr); });
  }
}

void ClearItems(ItemList& items, ItemsDocument& document) {
  // The elements go with the document; a record a task still holds must not point
  // into it.
  for (const auto& entry : items) {
    // Must precede FreeItem, which empties Children and would leave no way to reach these records.
    for (const auto& child : entry.item->Children) child.item->ItemNode = nullptr;
    entry.item->ItemNode = nullptr;
    FreeItem(*entry.item);
  }
  items.Clear();
  document.Clear();
}

}  // namespace nimbril
