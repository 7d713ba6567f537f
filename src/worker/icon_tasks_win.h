#pragma once
// The icon tasks of the background worker: "loadAllIconFile" (a page's icons),
// "getFileIconToPng" (a new item's icon into the cache) and "RefreshFolderIcon" (a
// folder's composite). Workers only decode and write cache files; every change to
// items and scene happens on the main thread through IconTaskHost.
#include <cstdint>
#include <string>

#include "base/handles_win.h"
#include "items/folder_icon_win.h"
#include "items/icon_facts.h"
#include "items/icon_rules.h"
#include "worker/background_worker_win.h"

namespace nimbril {

class TscItemData;

// The view's side, called on the main thread only.
class IconTaskHost {
 public:
  virtual const ItemList& Items() const = 0;
  // Items the view has not built an icon image for are skipped by the page task.
  virtual bool HasIconImage(const TscItemData& item) const = 0;
  // The shared "folder.png", background of composed folder pictures.
  virtual raster::SharedBitmap FolderBackground() const = 0;
  // The size in pixels icon images are drawn at: larger pictures are scaled down to
  // it on the worker (area average), so the scene draws them 1:1. 0 keeps them whole.
  virtual int IconDisplaySize() const { return 0; }
  // A picture is ready for the item with this id (still to be found: it may have
  // been deleted meanwhile). The view puts it into the item's icon image and the
  // shared shadow into its shadow image.
  virtual void ItemPictureReady(std::uint64_t item_id, const raster::SharedBitmap& picture) = 0;
  // Completion steps.
  virtual void PageIconsLoaded(int page) = 0;      // repaint the page, trim memory
  virtual void ItemIconConverted(std::uint64_t item_id) = 0;
  virtual void FolderIconRefreshed(std::uint64_t folder_id) = 0;
  virtual void SaveItemsIfModified() = 0;

 protected:
  ~IconTaskHost() = default;
};

// Where the tasks find the cache: usually AppIconFolders() and the process paths.
struct IconTaskFolders {
  IconFolders folders;
  std::wstring folder_icons_folder;
  std::wstring backup_icons_folder;
};
IconTaskFolders AppIconTaskFolders();

// Enters the three icon tasks into the worker's table. host must outlive the worker.
void RegisterIconTasks(BackgroundWorker& worker, IconTaskHost& host, IconTaskFolders folders);

// The body of "loadAllIconFile": each entry's pictures in order, stop asked before
// each item (and each folder child); a failing item does not stop the page.
void LoadPageIcons(const std::vector<PageEntryFacts>& entries, const FolderIconSources& sources,
                   const PictureSink& sink, const StopRequested& stop);

// The same spread over the processor's cores (at most kMaxPageLanes threads, one
// for every kEntriesPerLane entries), so that the page shown first fills at once.
// Pictures arrive in no fixed order; returns when every lane has finished.
inline constexpr std::size_t kMaxPageLanes = 4;
inline constexpr std::size_t kEntriesPerLane = 8;
void LoadPageIconsOnAllCores(const std::vector<PageEntryFacts>& entries, const FolderIconSources& sources,
                             const PictureSink& sink, const StopRequested& stop);

// Main thread: the new-item rule's shell-icon branch. Takes the icon now and hands
// it to "getFileIconToPng" (which frees it); false when no task was started (the
// icon is then freed here).
bool StartIconConversion(BackgroundWorker& worker, const std::wstring& target,
                         std::uint64_t item_id, UniqueIcon icon);

}  // namespace nimbril
