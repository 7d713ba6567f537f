#pragma once
// The page grid's part of loading the items: LoadItemsModel's steps for it.
#include "items/items_model.h"

namespace nimbril {

class LauncherGrid;

// Sizing drops the old page layers and takes the metrics and page count from the
// document; arranging creates a layer per page and lays the items out.
ItemsLoadSteps GridLoadSteps(LauncherGrid& grid);

}  // namespace nimbril
