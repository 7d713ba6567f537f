/*
 * Moves items between pages and folders, keeping four things in step: the XML element, the owning
 * list with its sort key, the item's own fields and its scene layer. MoveIntoFolder and MoveToPage
 * are the two basic transfers, and neither saves; the public operations built on them save once
 * the move is complete. DropOntoItem combines them with folder creation and undoes its steps on
 * failure. Inside a folder, every change of order goes through MoveFolderChildTo, which writes the
 * index and re-sorts the children.
 */
#include "view/folder_items.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "app/launcher_settings.h"
#include "items/item_data.h"
#include "items/item_edit.h"
#include "items/item_limits.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_store.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "view/edit_mode_access.h"
#include "view/folder_children.h"
#include "view/folder_geometry.h"
#include "view/folder_services.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {

std::optional<SlotOutOfFolder> FindSlotOutOfFolder(const ItemList& items, int current_page, int page_count,
                                                   int items_per_page) {
  if (items_per_page <= 0 || page_count <= 0) return std::nullopt;
  // A page number outside the range is pulled to the nearest page. With three pages and current
  // page 1, the search tries pages 1 and 2, then offers a new page 3, and goes back to page 0 only
  // when no page can be added.
  current_page = std::clamp(current_page, 0, page_count - 1);
  auto free_on = [&](int page) -> std::optional<SlotOutOfFolder> {
    // The lowest unused index may lie past the slots when the page is full.
    const int index = FirstFreeIndex(items, page);
    if (index < items_per_page) return SlotOutOfFolder{{page, index}, false};
    return std::nullopt;
  };
  for (int page = current_page; page < page_count; ++page) {
    if (auto found = free_on(page)) return found;
  }
  // The page is only proposed here; the caller must add it before using the slot.
  if (page_count < kMaxPages) return SlotOutOfFolder{{page_count, 0}, true};
  for (int page = 0; page < current_page; ++page) {
    if (auto found = free_on(page)) return found;
  }
  return std::nullopt;
}

FolderItems::FolderItems(const FolderItemsParts& p)
    : grid_(p.grid),
      items_(p.items),
      store_(p.store),
      settings_(p.settings),
      arranger_(p.arranger),
      services_(p.services),
      edit_(p.edit) {}

void FolderItems::SaveItems() { (void)store_.SaveItemsIfModified(); }  // a failure keeps the mark: the next save retries

// Puts a top-level item last in a top-level folder. Folders do not nest, so an item or folder that
// already has a parent is refused. The XML move comes first because it can fail, and at that point
// the lists and fields are still unchanged.
bool FolderItems::MoveIntoFolder(TscItemData& item, TscItemData& folder) {
  if (&item == &folder || !folder.isFolder || item.ParentFolder || folder.ParentFolder) return false;
  if (!item.ItemNode || !folder.ItemNode || items_.IndexOf(&item) == ItemList::npos) return false;
  ItemsDocument& doc = store_.document();
  if (!doc.MoveElement(item.ItemNode, folder.ItemNode)) return false;
  // This reference keeps the item alive between leaving the page list and joining the folder's
  // list.
  std::shared_ptr<TscItemData> held = items_.Remove(&item);
  // Children numbered from 0 without gaps make the size the next index: three children give 3.
  const int index = static_cast<int>(folder.Children.size());
  doc.WriteAttrInt(item.ItemNode, "page", 0, ItemsDocument::kAlwaysWrite);
  doc.WriteAttrInt(item.ItemNode, "index", index, ItemsDocument::kAlwaysWrite);
  item.ParentFolder = &folder;
  item.page = 0;
  item.index = index;
  folder.Children.Append(MakeItemKey(0, index), std::move(held));
  folder.Children.SortByKey();
  if (ItemScene* objects = SceneOf(item)) {
    if (scene::Node* layout = grid_.FolderLayoutOf(folder)) {
      MoveItemLayer(*objects, *layout);
      objects->HostLayout = layout;
    }
  }
  // The index is already set, so this call only works out the slot position and places the layer.
  MoveFolderChildTo(item, index, /*animated=*/false);
  return true;
}

// Takes a child out of the folder and puts it in the given page slot. The slot is not checked for
// being free, which lets a failed drop return an item to a slot that the new folder still
// occupies.
void FolderItems::MoveToPage(TscItemData& child, TscItemData& folder, GridSlot slot) {
  ItemsDocument& doc = store_.document();
  std::shared_ptr<TscItemData> held = folder.Children.Remove(&child);
  if (!held) return;
  (void)doc.MoveElement(child.ItemNode, doc.root());
  doc.WriteAttrInt(child.ItemNode, "page", slot.page, ItemsDocument::kAlwaysWrite);
  doc.WriteAttrInt(child.ItemNode, "index", slot.index, ItemsDocument::kAlwaysWrite);
  child.ParentFolder = nullptr;
  child.page = slot.page;
  child.index = slot.index;
  items_.Add(MakeItemKey(slot.page, slot.index), std::move(held));
  const SlotPosition at = SlotLayerPosition(grid_.Metrics(), slot.index);
  child.SlotX = at.left;
  child.SlotY = at.top;
  // The page's layer has to exist before PageLayer is asked for it below.
  grid_.CreatePageLayer(slot.page);
  ItemScene* objects = SceneOf(child);
  scene::Node* page = grid_.PageLayer(slot.page);
  if (objects && objects->ItemLayer && page) {
    MoveItemLayer(*objects, *page);
    objects->HostLayout = page;
    PlaceLayerAt(*objects->ItemLayer, at.left, at.top, false, 0, scene::Interpolation::Linear);
  }
}

bool FolderItems::MoveOutOfFolder(TscItemData& child, TscItemData& folder) {
  if (child.ParentFolder != &folder || folder.Children.IndexOf(&child) == ItemList::npos) return false;
  if (!child.ItemNode || !store_.document().root()) return false;
  const std::optional<SlotOutOfFolder> found =
      FindSlotOutOfFolder(items_, grid_.CurrentPage(), grid_.PageCount(), grid_.Metrics().items_per_page);
  if (!found) return false;
  // Adding the page comes before any change to the child, so a refusal leaves the folder as it
  // was.
  if (found->new_page && !grid_.AddPage()) return false;
  MoveToPage(child, folder, found->slot);
  edit_.ApplyItemEditMode(child, edit_.EditMode());
  SaveItems();
  return true;
}

// Turns a folder with exactly one child into that child. The folder object and its element stay
// and take over the child's data, so the item keeps the folder's page and index; the child's own
// object and element go.
bool FolderItems::DissolveFolder(TscItemData& folder) {
  if (!folder.isFolder || folder.Children.size() != 1 || !folder.ItemNode) return false;
  // A counted reference, not a plain one: c is still used after the child has left the folder's
  // list.
  const std::shared_ptr<TscItemData> last = folder.Children[0].item;
  TscItemData& c = *last;
  // Needs the GUID, which is cleared further down.
  if (!folder.folderGUID.empty()) services_.DeleteFolderIcon(folder.folderGUID);

  ItemsDocument& doc = store_.document();
  XmlElement* e = folder.ItemNode;
  doc.WriteAttrBool(e, "isFolder", false, false);
  doc.WriteAttrString(e, "text", c.text, L"");
  doc.WriteAttrString(e, "path", c.path, L"");
  doc.WriteAttrString(e, "arguments", c.arguments, L"");
  doc.WriteAttrString(e, "description", c.description, L"");
  doc.WriteAttrString(e, "hotkey", c.hotkey, L"");
  doc.WriteAttrString(e, "icon", c.icon, DefaultIconName(c.path));
  doc.WriteAttrInt(e, "showCmd", c.showCmd, 1);
  doc.WriteAttrString(e, "folderGUID", L"", L"");
  doc.WriteAttrBool(e, "customfolderIcon", false, false);

  folder.text = c.text;
  folder.SetPath(c.path);
  folder.arguments = c.arguments;
  folder.description = c.description;
  folder.hotkey = c.hotkey;
  folder.icon = c.icon;
  folder.showCmd = c.showCmd;
  folder.isFolder = false;
  folder.folderGUID.clear();
  folder.customfolderIcon = false;

  ItemScene* objects = SceneOf(folder);
  ItemScene* child_objects = SceneOf(c);
  if (objects) {
    if (objects->CaptionText) objects->CaptionText->SetText(folder.text);
    if (objects->IconImage && child_objects && child_objects->IconImage) {
      // The picture is taken over while the child's scene objects still exist, before FreeItem.
      objects->IconImage->SetBitmap(child_objects->IconImage->Bitmap());
    }
  }
  // The child goes without its cached icon being retired: the item shows that file now.
  if (child_objects && child_objects->ItemLayer) {
    // The child's layer is hidden, dropped from the scene's input state and moved to the main
    // root, so it no longer hangs under the folder layout that is removed below.
    child_objects->ItemLayer->SetVisible(false);
    if (scene::Scene* scene = child_objects->ItemLayer->GetScene()) scene->ForgetInputState(*child_objects->ItemLayer);
    MoveItemLayer(*child_objects, grid_.RootMain());
  }
  folder.Children.Remove(&c);
  c.ParentFolder = nullptr;
  if (c.ItemNode) doc.RemoveElement(c.ItemNode);
  // Cleared at once, because the element it pointed to has just been removed.
  c.ItemNode = nullptr;
  FreeItem(c);
  if (objects && objects->FolderLayout) {
    if (scene::Node* parent = objects->FolderLayout->Parent()) parent->RemoveChild(*objects->FolderLayout);
    objects->FolderLayout = nullptr;
  }
  if (edit_.EditMode()) edit_.ApplyItemEditMode(folder, true);
  SaveItems();
  return true;
}

// Makes an empty folder in the given slot and saves. With relayout the whole grid is laid out
// again; without it only the new folder's layer is placed, so the other items stay put. A drop
// uses the second way, since the target still sits in the same slot until it moves in.
TscItemData* FolderItems::AddFolderItem(int page, int index, bool relayout, std::wstring_view name) {
  ItemLoadContext context{store_.document(), [this] { return services_.NewFolderGuid(); }, &grid_};
  // The namespace is spelled out because this member function hides the free function of the same
  // name.
  const std::shared_ptr<TscItemData> made = nimbril::AddFolderItem(
      store_, context, items_, page, index, name, services_.Translate(L"NewFolder"));
  if (!made) return nullptr;
  TscItemData& folder = *made;
  (void)grid_.FolderLayoutOf(folder);
  if (relayout) {
    (void)grid_.LayoutItems(items_, store_.document());
  } else {
    grid_.CreatePageLayer(folder.page);
    ItemScene* objects = SceneOf(folder);
    scene::Node* layer = grid_.PageLayer(folder.page);
    if (objects && objects->ItemLayer && layer) {
      MoveItemLayer(*objects, *layer);
      objects->HostLayout = layer;
      const SlotPosition at = SlotLayerPosition(grid_.Metrics(), folder.index);
      folder.SlotX = at.left;
      folder.SlotY = at.top;
      objects->ItemLayer->SetLeftTop(at.left, at.top);
    }
  }
  if (ItemScene* objects = SceneOf(folder); objects && objects->ShadowImage) objects->ShadowImage->SetVisible(true);
  SaveItems();
  return &folder;
}

void FolderItems::RemoveEmptyFolder(TscItemData& folder) {
  // Holds the folder until its element is removed and its parts are freed; after this call the
  // caller must not use the reference.
  const std::shared_ptr<TscItemData> held = items_.Remove(&folder);
  (void)RemoveItemNode(store_, folder);
  FreeItem(folder);
}

TscItemData* FolderItems::DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new) {
  if (made_new) *made_new = false;
  // A folder cannot be dropped into another item, and both items must be at the top level.
  if (&dragged == &target || dragged.isFolder || dragged.ParentFolder || target.ParentFolder) return nullptr;
  if (!dragged.ItemNode || !target.ItemNode) return nullptr;
  TscItemData* destination = nullptr;
  TscItemData* made = nullptr;
  // Both are read before any move, because entering a folder resets page to 0 and overwrites
  // index.
  const GridSlot target_slot{target.page, target.index};
  const int former_page = dragged.page;
  try {
    if (target.isFolder) {
      if (!MoveIntoFolder(dragged, target)) return nullptr;
      destination = &target;
    } else {
      made = AddFolderItem(target.page, target.index, /*relayout=*/false, L"");
      if (!made) return nullptr;
      // The target goes in first and becomes child 0; the dragged item follows as child 1.
      if (!MoveIntoFolder(target, *made)) {
        RemoveEmptyFolder(*made);
        return nullptr;
      }
      if (!MoveIntoFolder(dragged, *made)) {
        // The target leaves before the folder is removed, so the folder is empty by then.
        MoveToPage(target, *made, target_slot);
        RemoveEmptyFolder(*made);
        SaveItems();
        return nullptr;
      }
      destination = made;
    }
  } catch (const std::exception&) {
    // Half a folder is never left behind: the target goes back to its slot.
    if (made) {
      if (target.ParentFolder == made) MoveToPage(target, *made, target_slot);
      if (dragged.ParentFolder == made) {
        // The dragged item gets the first free slot from the current page on, not necessarily the
        // one it came from.
        const std::optional<SlotOutOfFolder> slot = FindSlotOutOfFolder(
            items_, grid_.CurrentPage(), grid_.PageCount(), grid_.Metrics().items_per_page);
        if (slot && (!slot->new_page || grid_.AddPage())) MoveToPage(dragged, *made, slot->slot);
      }
      // If no slot was found for the dragged item, the folder stays to hold it.
      if (made->Children.empty()) RemoveEmptyFolder(*made);
    }
    SaveItems();
    if (!destination) return nullptr;
  }
  if (made_new) *made_new = made != nullptr;
  // The second entry is null when the target was already a folder, since then only the dragged
  // item moved.
  for (TscItemData* moved : {&dragged, made ? &target : nullptr}) {
    if (!moved) continue;
    edit_.ApplyItemEditMode(*moved, false);
    if (ItemScene* objects = SceneOf(*moved); objects && objects->ItemLayer) {
      objects->ItemLayer->SetOpacity(1);
      objects->ItemLayer->SetVisible(true);
    }
  }
  edit_.ApplyItemEditMode(*destination, edit_.EditMode());
  if (ItemScene* objects = SceneOf(*destination); objects && objects->ItemLayer) {
    objects->ItemLayer->SetVisible(true);
  }
  // Asked for only now, when the folder holds all its new children.
  services_.RefreshFolderIcon(*destination);
  if (settings_.AutoArrangeIcons) {
    // Both pages close up: the one of the drop and the one the dragged item left.
    const int page = grid_.CurrentPage();
    arranger_.ArrangePage(page, /*animated=*/true, /*by_usage=*/false);
    // When the dragged item came from the current page, that page has just been arranged.
    if (former_page != page) arranger_.ArrangePage(former_page, /*animated=*/false, /*by_usage=*/false);
  }
  SaveItems();
  return destination;
}

// Gives a child its index and slot position, without saving. A negative index is ignored. It does
// not move the other children, so two of them can share an index until the caller has placed them
// all.
void FolderItems::MoveFolderChildTo(TscItemData& child, int index, bool animated) {
  if (index < 0) return;
  TscItemData* folder = child.ParentFolder;
  const SlotPosition at = FolderChildPosition(grid_.Metrics(), index);
  child.SlotX = at.left;
  child.SlotY = at.top;
  child.page = 0;
  if (child.index != index) {
    child.index = index;
    store_.document().WriteAttrInt(child.ItemNode, "index", index, ItemsDocument::kAlwaysWrite);
    if (folder) {
      // The list sorts by key, so the key must follow the new index before the sort.
      folder->Children.Rekey(&child);
      folder->Children.SortByKey();
    }
  }
  if (ItemScene* objects = SceneOf(child); objects && objects->ItemLayer) {
    // A move is animated only while the launcher is showing; otherwise the layer goes straight to
    // its place.
    PlaceLayerAt(*objects->ItemLayer, at.left, at.top, animated && services_.LauncherShowing(), kChildMoveSeconds,
                 scene::Interpolation::Quartic);
  }
}

void FolderItems::ReflowFolder(TscItemData& folder, bool animated) {
  // The loop works on a copy of the order, because MoveFolderChildTo can re-sort Children while it
  // runs. Indexes 0, 2, 5 become 0, 1, 2.
  std::vector<TscItemData*> order;
  for (const auto& entry : folder.Children) {
    if (entry.item) order.push_back(entry.item.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const TscItemData* a, const TscItemData* b) { return a->index < b->index; });
  for (std::size_t k = 0; k < order.size(); ++k) MoveFolderChildTo(*order[k], static_cast<int>(k), animated);
  folder.Children.SortByKey();
}

// Treats slot as an insertion point before the dragged child is taken out. Only the children
// between the old and new places shift, which relies on their indexes matching their positions in
// the list. The dragged child is placed at once and the others slide.
void FolderItems::ReorderFolderChild(TscItemData& folder, TscItemData& dragged, int slot) {
  if (dragged.ParentFolder != &folder || slot < 0) return;
  std::vector<TscItemData*> order;
  for (const auto& entry : folder.Children) {
    if (entry.item) order.push_back(entry.item.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const TscItemData* a, const TscItemData* b) { return a->index < b->index; });
  const int n = static_cast<int>(order.size());
  const auto at = std::find(order.begin(), order.end(), &dragged);
  if (at == order.end()) return;
  const int p = static_cast<int>(at - order.begin());
  // At or past the end: the dragged child goes last and the others are numbered from 0 in their
  // old order.
  if (slot >= n) {
    MoveFolderChildTo(dragged, n - 1, false);
    int k = 0;
    for (TscItemData* child : order) {
      if (child != &dragged) MoveFolderChildTo(*child, k++, true);
    }
    return;
  }
  // Taking the child out shifts later slots down by one. With A B C D, dragging A to slot 3 puts
  // it at index 2 and gives B C A D; slot p + 1 leaves the order as it is.
  if (p < slot) {
    MoveFolderChildTo(dragged, slot - 1, false);
    for (int i = p + 1; i <= slot - 1; ++i) MoveFolderChildTo(*order[i], i - 1, true);
  } else if (slot < p) {
    // Moving back needs no correction: dragging D to slot 1 gives A D B C. When slot equals p,
    // neither branch runs.
    MoveFolderChildTo(dragged, slot, false);
    for (int i = slot; i <= p - 1; ++i) MoveFolderChildTo(*order[i], i + 1, true);
  }
}

}  // namespace nimbril
