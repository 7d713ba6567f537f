#pragma once
// Who hangs the pointer handlers on an item's nodes as soon as the grid has built
// them, so an item added or loaded later answers clicks like the others.
namespace nimbril {

class TscItemData;

class ItemInputBinder {
 public:
  virtual ~ItemInputBinder() = default;
  virtual void BindItemInput(TscItemData& item) = 0;

 protected:
  ItemInputBinder() = default;
  ItemInputBinder(const ItemInputBinder&) = default;
  ItemInputBinder& operator=(const ItemInputBinder&) = default;
};

}  // namespace nimbril
