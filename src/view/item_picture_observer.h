#pragma once
// Told when an item's icon picture arrives, so that views other than the item's
// own icon (a search result) can show it too.
#include <cstdint>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

class ItemPictureObserver {
 public:
  virtual ~ItemPictureObserver() = default;
  virtual void ItemPictureChanged(std::uint64_t item_id, const raster::SharedBitmap& picture) = 0;

 protected:
  ItemPictureObserver() = default;
  ItemPictureObserver(const ItemPictureObserver&) = default;
  ItemPictureObserver& operator=(const ItemPictureObserver&) = default;
};

}  // namespace nimbril
