#pragma once
// Items that arrive from outside (second starts, Send-To, the command channel):
// each takes the first free slot of the current page or of a page after it, a
// whole batch gets one layout and one save, and their icons are made a few at a
// time so that a flood never starts hundreds of icon tasks at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace nimbril {

class LauncherView;
class TscItemData;

// One new item: its path, and optionally its caption and icon file.
struct NewItemRequest {
  std::wstring path;
  std::wstring caption;  // empty: taken from the path
  std::wstring icon;     // empty: the usual choice
};

class NewItemsAdder {
 public:
  explicit NewItemsAdder(LauncherView& view) : view_(view) {}

  // The number of items added; stops when every page from the current one on is full.
  int AddPaths(const std::vector<std::wstring>& paths);
  // The same with captions and icons; the items made, in order.
  std::vector<std::shared_ptr<TscItemData>> AddItems(const std::vector<NewItemRequest>& requests);
  // Starts icon tasks for waiting new items while the worker has room; true while
  // some still wait.
  bool ContinueIcons();

 private:
  LauncherView& view_;
  std::deque<std::weak_ptr<TscItemData>> waiting_icons_;
};

}  // namespace nimbril
