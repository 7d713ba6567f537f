#pragma once
// The items side of folders: moving an item into a folder and a child out of it,
// turning a folder with one child back into that child, making a folder from a
// drop onto another item, and the children's slots inside their folder. Every move
// keeps the item's own element (moved, not copied), so the item stays bound to it.
#include <optional>
#include <string_view>

#include "view/grid_slots.h"

namespace nimbril {

class EditModeAccess;
class FolderServices;
class ItemList;
class ItemsStore;
class LauncherGrid;
class PageArranger;
class TscItemData;
struct LauncherSettings;

struct FolderItemsParts {
  LauncherGrid& grid;
  ItemList& items;
  ItemsStore& store;
  const LauncherSettings& settings;
  PageArranger& arranger;
  FolderServices& services;
  EditModeAccess& edit;
};

// Where a child dragged out of a folder goes: the first free slot of the current
// page, else of a page after it, else of a page still to be added (when fewer than
// the most pages exist), else of a page before it. Nullopt when every slot of the
// most pages there can be is taken. new_page tells that the slot's page must be added.
struct SlotOutOfFolder {
  GridSlot slot;
  bool new_page = false;
};
std::optional<SlotOutOfFolder> FindSlotOutOfFolder(const ItemList& items, int current_page, int page_count,
                                                   int items_per_page);

class FolderItems {
 public:
  static constexpr double kChildMoveSeconds = 0.3;

  explicit FolderItems(const FolderItemsParts& parts);
  FolderItems(const FolderItems&) = delete;
  FolderItems& operator=(const FolderItems&) = delete;

  // A top-level item becomes the folder's last child. False, changing nothing, when
  // it cannot (not listed, no element, the folder itself). The caller saves.
  [[nodiscard]] bool MoveIntoFolder(TscItemData& item, TscItemData& folder);
  // A child becomes a top-level item in the first free slot from the current page
  // on (FindSlotOutOfFolder) and the items file is saved. False, changing nothing,
  // when no slot is free anywhere.
  [[nodiscard]] bool MoveOutOfFolder(TscItemData& child, TscItemData& folder);
  // A folder with exactly one child takes over that child's shortcut in its own
  // slot; the child's cached icon stays, as the item now shows it. Saves.
  bool DissolveFolder(TscItemData& folder);
  // A new empty folder at the slot, named name or the translated "NewFolder",
  // showing the folder picture with its shadow; relayout lays the grid out anew,
  // otherwise it is put straight into its slot. Null when it could not be made.
  TscItemData* AddFolderItem(int page, int index, bool relayout, std::wstring_view name);
  // The drop of dragged onto target: into the target folder, or into a new folder
  // made in the target's slot holding target first. Completes or undoes itself:
  // null, with everything as before, when it could not. The folder's picture is
  // rebuilt by the worker; with AutoArrangeIcons the page of the drop and the
  // page the dragged item left close up. Saves.
  TscItemData* DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new);

  // A child's slot in its folder (0.3 s, out quartic, when animated and showing).
  void MoveFolderChildTo(TscItemData& child, int index, bool animated);
  // Numbers the children 0, 1, 2 ... in index order and moves them there.
  void ReflowFolder(TscItemData& folder, bool animated);
  // LiveReorder inside a folder: the dragged child takes the slot, the children
  // between move up or down by one.
  void ReorderFolderChild(TscItemData& folder, TscItemData& dragged, int slot);

 private:
  // Makes a child a top-level item at slot (its page exists).
  void MoveToPage(TscItemData& child, TscItemData& folder, GridSlot slot);
  // Takes a folder made by a failed drop away again.
  void RemoveEmptyFolder(TscItemData& folder);
  void SaveItems();

  LauncherGrid& grid_;
  ItemList& items_;
  ItemsStore& store_;
  const LauncherSettings& settings_;
  PageArranger& arranger_;
  FolderServices& services_;
  EditModeAccess& edit_;
};

}  // namespace nimbril
