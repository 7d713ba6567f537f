#pragma once
// What follows a click on an item once the pointer part has done its share (folder
// toggle, edit mode, click effect): the use is counted, the worker starts the item,
// the page is arranged by usage, an open folder panel closes when the user asked for
// that, and the launcher hides unless Ctrl was held or desk mode is on.
namespace nimbril {

class TscItemData;

class ItemStart {
 public:
  virtual ~ItemStart() = default;
  // `ctrl` is the click's own Ctrl state, not the keyboard's at this moment.
  virtual void StartItem(TscItemData& item, bool ctrl) = 0;
  // The same for a result of the search list: the item's own page is arranged
  // by usage, and the item stays on its page.
  virtual void StartSearchResult(TscItemData& item, bool ctrl) { StartItem(item, ctrl); }

 protected:
  ItemStart() = default;
  ItemStart(const ItemStart&) = default;
  ItemStart& operator=(const ItemStart&) = default;
};

// Starts nothing: for parts built without the launcher form (its ItemStarter
// starts items).
class NoItemStart final : public ItemStart {
 public:
  void StartItem(TscItemData&, bool) override {}
};

}  // namespace nimbril
