#pragma once
// Edit mode as the pointer part keeps it, for parts that hand an item back to the
// page (a dropped icon jiggles again, with its close box, while edit mode is on).
namespace nimbril {

class TscItemData;

class ItemEditMode {
 public:
  virtual ~ItemEditMode() = default;
  virtual bool EditMode() const = 0;
  // The item's jiggle and close box follow edit mode.
  virtual void ApplyItemEditMode(TscItemData& item) = 0;

 protected:
  ItemEditMode() = default;
  ItemEditMode(const ItemEditMode&) = default;
  ItemEditMode& operator=(const ItemEditMode&) = default;
};

// Edit mode never on: for parts built without the pointer part.
class NoItemEditMode final : public ItemEditMode {
 public:
  bool EditMode() const override { return false; }
  void ApplyItemEditMode(TscItemData&) override {}
};

}  // namespace nimbril
