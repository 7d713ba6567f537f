#pragma once
// Items that arrive from outside (second starts, Send-To, the command channel):
// each takes the first free slot of the current page or of a page after it, a
// whole batch gets one layout and one save, and their icons are made a few at a
// time so that a flood never starts hundreds of icon tasks at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "view/shell_drops.h"

namespace nimbril {

class LauncherView;
class TscItemData;

// One new item: its path, and optionally its caption and icon file.
struct NewItemRequest {
  std::wstring path;
  std::wstring caption;  // empty: taken from the path
  std::wstring icon;     // empty: the usual choice
};

class NewItemsAdder final : public NewItemPlacer {
 public:
  explicit NewItemsAdder(LauncherView& view) : view_(view) {}

  // The number of items added; stops when every page from the current one on is full.
  int AddPaths(const std::vector<std::wstring>& paths);
  // The same with captions and icons; the items made, in order.
  std::vector<std::shared_ptr<TscItemData>> AddItems(const std::vector<NewItemRequest>& requests);
  // One new item at a slot the caller chose (a drop): AddItem, its icon and the
  // layout; null when it could not be made.
  std::shared_ptr<TscItemData> AddItemAt(const std::wstring& path, int page, int index);
  // NewItemPlacer: several at their slots, with one layout and one save.
  int AddItemsAt(const std::vector<PlacedPath>& placed) override;
  // Starts icon tasks for waiting new items while the worker has room; true while
  // some still wait.
  bool ContinueIcons();

 private:
  // The batch's steps: each item made without saving, then one layout, save and
  // start of the icon tasks.
  std::shared_ptr<TscItemData> AddOne(const NewItemRequest& wanted, int page, int index);
  void FinishBatch(const std::vector<std::shared_ptr<TscItemData>>& made);

  LauncherView& view_;
  std::deque<std::weak_ptr<TscItemData>> waiting_icons_;
};

}  // namespace nimbril
