#pragma once
// Files (or one text, such as a web address) dropped from the shell onto the
// pages become items where they land: the slot under the pointer when it is free,
// else the first free slot of the page, continuing on the next pages with room.
// A launcher that holds as many items as its pages have slots refuses the drag.
#include <string>
#include <vector>

#include "toolkit/scene/events.h"
#include "view/grid_metrics.h"

namespace nimbril {

class ItemList;
class LauncherGrid;

struct PlacedPath {
  std::wstring path;
  int page = 0;
  int index = 0;
};

// What the launcher does with a path at a slot: AddItem, the new item's icon and
// the layout. A batch gets one layout and one save.
class NewItemPlacer {
 public:
  virtual ~NewItemPlacer() = default;
  // The number of items made.
  virtual int AddItemsAt(const std::vector<PlacedPath>& placed) = 0;

 protected:
  NewItemPlacer() = default;
  NewItemPlacer(const NewItemPlacer&) = default;
  NewItemPlacer& operator=(const NewItemPlacer&) = default;
};

struct ShellDropPlan {
  std::vector<PlacedPath> items;
  int page = 0;  // the page to show afterwards: where the last item went
};

// The names of a drop: the files, or else the text with its surrounding blanks
// removed (nothing when that is empty).
std::vector<std::wstring> DroppedNames(const scene::DragEvent& e);

// Slots for the names in order: each goes to the first page with room from the
// current one on (then from the first page), at hit_slot when that is free there,
// else at the page's first free index; stops once the items fill every page.
ShellDropPlan PlanShellDrop(const ItemList& items, const std::vector<std::wstring>& names, int current_page,
                            int page_count, int items_per_page, int hit_slot);

class ShellDrops {
 public:
  ShellDrops(LauncherGrid& grid, const ItemList& items, NewItemPlacer& placer)
      : grid_(grid), items_(items), placer_(placer) {}
  ShellDrops(const ShellDrops&) = delete;
  ShellDrops& operator=(const ShellDrops&) = delete;

  // The pages container takes the drags; over a page layer, an icon or the
  // search box on a page they come up to it.
  void Bind();
  void bgDragOver(scene::DragEvent& e);
  void bgDragDrop(scene::DragEvent& e);

 private:
  bool HasRoom() const;

  LauncherGrid& grid_;
  const ItemList& items_;
  NewItemPlacer& placer_;
};

}  // namespace nimbril
