#include "view/new_items_win.h"

#include "app/paths.h"
#include "items/icon_cache_win.h"
#include "items/item_edit.h"
#include "items/item_loader.h"
#include "items/items_files_win.h"
#include "toolkit/scene/scene.h"
#include "view/launcher_view_win.h"
#include "view/new_item_slot.h"

namespace nimbril {
namespace {
// Icon tasks of new items running at once; the rest wait for their turn.
constexpr int kMaxNewItemIconTasks = 4;
// A shell icon is taken on this thread before its task converts it: a few per turn
// keep the launcher answering while a flood of new items gets its icons.
constexpr int kMaxNewItemIconsPerTurn = 2;
}  // namespace

int NewItemsAdder::AddPaths(const std::vector<std::wstring>& paths) {
  std::vector<NewItemRequest> requests;
  requests.reserve(paths.size());
  for (const std::wstring& path : paths) requests.push_back(NewItemRequest{path, {}, {}});
  return static_cast<int>(AddItems(requests).size());
}

std::vector<std::shared_ptr<TscItemData>> NewItemsAdder::AddItems(const std::vector<NewItemRequest>& requests) {
  std::vector<std::shared_ptr<TscItemData>> made;
  ItemsStore* store = view_.Store();
  if (!store || store->saving_blocked() || requests.empty()) return made;
  LauncherGrid& grid = view_.Grid();
  const int per_page = grid.Metrics().items_per_page;
  for (const NewItemRequest& wanted : requests) {
    const std::optional<NewItemSlot> slot =
        SlotForNewItem(view_.Items(), grid.CurrentPage(), grid.PageCount(), per_page);
    if (!slot) break;  // nine full pages: nothing more fits
    if (std::shared_ptr<TscItemData> item = AddOne(wanted, slot->page, slot->index)) made.push_back(std::move(item));
  }
  FinishBatch(made);
  return made;
}

std::shared_ptr<TscItemData> NewItemsAdder::AddItemAt(const std::wstring& path, int page, int index) {
  ItemsStore* store = view_.Store();
  if (!store || store->saving_blocked()) return nullptr;
  std::shared_ptr<TscItemData> item = AddOne(NewItemRequest{path, {}, {}}, page, index);
  if (item) FinishBatch({item});
  return item;
}

int NewItemsAdder::AddItemsAt(const std::vector<PlacedPath>& placed) {
  ItemsStore* store = view_.Store();
  if (!store || store->saving_blocked()) return 0;
  std::vector<std::shared_ptr<TscItemData>> made;
  for (const PlacedPath& p : placed) {
    if (std::shared_ptr<TscItemData> item = AddOne(NewItemRequest{p.path, {}, {}}, p.page, p.index)) {
      made.push_back(std::move(item));
    }
  }
  FinishBatch(made);
  return static_cast<int>(made.size());
}

std::shared_ptr<TscItemData> NewItemsAdder::AddOne(const NewItemRequest& wanted, int page, int index) {
  ItemsStore* store = view_.Store();
  if (!store || page < 0 || index < 0) return nullptr;
  ItemLoadContext context{store->document(), &NewFolderGuid, &view_.Grid()};
  const AddItemEnvironment env = MakeAddItemEnvironment(Paths().LinksFolder);
  AddItemRequest request;
  request.path = wanted.path;
  request.caption = wanted.caption;
  request.icon = wanted.icon;
  request.page = page;
  request.index = index;
  request.defer_save = true;
  std::shared_ptr<TscItemData> item = AddItem(*store, context, view_.Items(), request, env);
  if (item) waiting_icons_.push_back(item);
  return item;
}

void NewItemsAdder::FinishBatch(const std::vector<std::shared_ptr<TscItemData>>& made) {
  ItemsStore* store = view_.Store();
  if (made.empty() || !store) return;
  {
    scene::UpdateScope update(view_.Host().GetScene());
    view_.Grid().LayoutItems(view_.Items(), store->document());  // adds the pages the new slots need
  }
  (void)store->SaveItemsIfModified();  // a failure keeps the mark: the next save retries
  (void)ContinueIcons();
  view_.Host().GetScene().InvalidateAll();
}

bool NewItemsAdder::ContinueIcons() {
  LauncherIcons* icons = view_.Icons();
  if (!icons) {
    waiting_icons_.clear();
    return false;
  }
  const IconFolders folders = AppIconFolders();
  const DiskIconFiles disk;
  auto resolve = [&](const std::wstring& path) { return ResolveItemPath(path, folders.links); };
  int started = 0;
  while (!waiting_icons_.empty() && started < kMaxNewItemIconsPerTurn &&
         icons->Worker().PendingTasks() < kMaxNewItemIconTasks) {
    const std::shared_ptr<TscItemData> item = waiting_icons_.front().lock();
    waiting_icons_.pop_front();
    if (!item) continue;  // deleted meanwhile
    (void)icons->ApplyNewItemIcon(*item, ChooseNewItemIcon(item->icon, item->path, folders, disk, resolve));
    ++started;
  }
  return !waiting_icons_.empty();
}

}  // namespace nimbril
