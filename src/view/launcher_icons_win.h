#pragma once
// The launcher's icons: the background worker with the icon tasks, the staggered
// loading of the pages after the items are loaded, and the hand-over of finished
// pictures into the items' icon and shadow images. Everything here runs on the
// main thread; workers only decode and write cache files.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "base/handles_win.h"
#include "items/icon_rules.h"
#include "items/item_list.h"
#include "toolkit/timer.h"
#include "view/item_picture_observer.h"
#include "view/item_scene.h"
#include "worker/background_worker_win.h"
#include "worker/icon_load_schedule.h"
#include "worker/icon_tasks_win.h"

namespace nimbril {

namespace scene {
class Scene;
}  // namespace scene

class LauncherIcons final : public IconTaskHost {
 public:
  // items and scene must outlive this object; save_items is SaveItemsIfModified of
  // the view's store.
  LauncherIcons(const ItemList& items, scene::Scene& scene, ItemPictures pictures,
                std::function<void()> save_items, IconTaskFolders folders,
                TimerHost* timers = DefaultTimerHost());
  LauncherIcons(const LauncherIcons&) = delete;
  LauncherIcons& operator=(const LauncherIcons&) = delete;

  // Makes the worker's completion window and enters the icon tasks. False when the
  // worker cannot run (the items then keep their loading pictures).
  [[nodiscard]] bool Create();

  // After LoadItems: the current page at once, the others staggered. A reload
  // starts the schedule over.
  void BeginLoading(int current_page, int page_count);
  // After a relayout moved items: loads the pages of items no page load has reached
  // and the schedule will not reach either.
  void LoadUnreachedPages(int page_count);
  // After any relayout: a new icon size loads every page again (pictures are made
  // for the size they are drawn at; the old ones stay until replaced), otherwise as
  // LoadUnreachedPages.
  void AfterRelayout(int current_page, int page_count);

  // ClosingFlag: the icon loops stop before their next item; nothing waits for them.
  void SetClosing() noexcept;
  bool Closing() const noexcept { return worker_.Closing(); }

  // The new-item rule's outcome for an item just added: a chosen file is shown at
  // once (the fallback when it is missing); an extraction runs as the task
  // "getFileIconToPng" and the item keeps its loading picture until the task hands
  // the new icon back. False when no task could be started.
  [[nodiscard]] bool ApplyNewItemIcon(const TscItemData& item, const NewItemIcon& choice);

  // "RefreshFolderIcon" for a folder (the folder panel closing).
  [[nodiscard]] bool RefreshFolderIcon(const TscItemData& folder);

  // Also shown a picture when it arrives for an item (the search results).
  void SetPictureObserver(ItemPictureObserver* observer) { picture_observer_ = observer; }

  BackgroundWorker& Worker() { return worker_; }
  StaggeredIconLoader& Loader() { return loader_; }

  // Called after each page's icons are in: the process working-set limit (unless
  // `MaxMemoryMode` is on) by default.
  std::function<void()> limit_working_set;

  // IconTaskHost.
  const ItemList& Items() const override { return items_; }
  bool HasIconImage(const TscItemData& item) const override;
  raster::SharedBitmap FolderBackground() const override { return pictures_.folder; }
  int IconDisplaySize() const override;
  void ItemPictureReady(std::uint64_t item_id, const raster::SharedBitmap& picture) override;
  void PageIconsLoaded(int page) override;
  void ItemIconConverted(std::uint64_t item_id) override;
  void FolderIconRefreshed(std::uint64_t folder_id) override;
  void SaveItemsIfModified() override;

 private:
  void StartPageLoad(int page);
  void ShowShadow(ItemScene& objects) const;
  void ShowFile(const TscItemData& item, const std::wstring& file);

  const ItemList& items_;
  scene::Scene& scene_;
  ItemPictures pictures_;
  std::function<void()> save_items_;
  IconTaskFolders folders_;
  BackgroundWorker worker_;
  StaggeredIconLoader loader_;
  // Items some page load has been started for (ids of top-level items and children).
  std::set<std::uint64_t> requested_;
  // The icon size the loaded pictures were made for.
  int loaded_size_ = 0;
  ItemPictureObserver* picture_observer_ = nullptr;
};

}  // namespace nimbril
