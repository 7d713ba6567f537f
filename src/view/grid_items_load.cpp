/*
 * Ties item loading to the page grid with two callbacks; sizing must run before arranging, and
 * both hold the grid by reference, so it must outlive them.
 */
#include "view/grid_items_load.h"

#include "view/launcher_grid.h"

namespace nimbril {

ItemsLoadSteps GridLoadSteps(LauncherGrid& grid) {
  ItemsLoadSteps steps;
  steps.size_grid = [&grid](const ItemsDocument& document) {
    grid.DestroyPageLayers();
    grid.ComputeGridMetrics(document);
    return static_cast<std::size_t>(grid.ItemCapacity());
  };
  steps.arrange = [&grid](ItemList& items, ItemsDocument& document) {
    for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
    grid.LayoutItems(items, document);
  };
  return steps;
}

}  // namespace nimbril
