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
  ItemList& items = view_.Items();
  ItemLoadContext context{store->document(), &NewFolderGuid, &grid};
  const AddItemEnvironment env = MakeAddItemEnvironment(Paths().LinksFolder);
  const int per_page = grid.Metrics().items_per_page;

  for (const NewItemRequest& wanted : requests) {
    const std::optional<NewItemSlot> slot = SlotForNewItem(items, grid.CurrentPage(), grid.PageCount(), per_page);
    if (!slot) break;  // nine full pages: nothing more fits
    AddItemRequest request;
    request.path = wanted.path;
    request.caption = wanted.caption;
    request.icon = wanted.icon;
    request.page = slot->page;
    request.index = slot->index;
    request.defer_save = true;
    if (std::shared_ptr<TscItemData> item = AddItem(*store, context, items, request, env)) {
      waiting_icons_.push_back(item);
      made.push_back(std::move(item));
    }
  }
  if (made.empty()) return made;
  {
    scene::UpdateScope update(view_.Host().GetScene());
    grid.LayoutItems(items, store->document());  // adds the pages the new slots need
  }
  (void)store->SaveItemsIfModified();  // a failure keeps the mark: the next save retries
  (void)ContinueIcons();
  view_.Host().GetScene().InvalidateAll();
  return made;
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
