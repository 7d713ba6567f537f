/*
 * Decodes, converts and composes icons on the background worker and hands each finished picture to
 * the main thread. The factories entered by RegisterIconTasks build a work object, whose
 * constructor copies what it needs from the host so that Execute can run without reading the
 * items. Pictures leave Execute through MainThreadSink, which shrinks them on the worker and posts
 * them, and Done then reports completion to the host. StartIconConversion feeds one of these tasks
 * from the main thread and passes it ownership of an icon handle written as text.
 */
#include "worker/icon_tasks_win.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "app/paths.h"
#include "base/file_io.h"
#include "items/folder_icon_win.h"
#include "items/icon_cache_win.h"
#include "items/icon_compose.h"
#include "items/icon_extract_win.h"
#include "items/item_data.h"
#include "toolkit/image_codec_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

// A picture larger than the icon images is averaged down to their size here, off
// the main thread: the scene's bilinear sampling would alias a 256 px icon drawn at
// 60 px, and every frame would pay for the larger picture.
void FitToDisplay(ItemPicture& picture, int size) {
  // Kept whole only if both sides fit: at size 60 a 60 x 40 picture stays, while a 256 x 256 one
  // becomes 60 x 60.
  if (size <= 0 || (picture.picture.Width() <= size && picture.picture.Height() <= size)) return;
  picture.picture = raster::SharedBitmap::Publish(Resample(picture.picture.View(), size, size));
}

// Hands one picture to the main thread, with the `icon` field change it brings.
PictureSink MainThreadSink(TaskContext& context, IconTaskHost& host, int display_size) {
  // The sink refers to the context, so it must not be used after Execute; the posted closure holds
  // only the host and its own picture, and may run later.
  return [&context, &host, display_size](ItemPicture picture) {
    FitToDisplay(picture, display_size);
    context.PostToMainThread([&host, picture = std::move(picture)] {
      // The item is looked up again by id because it may have gone since the task began. Its field
      // is set before ItemPictureReady, so the host already sees the new icon there.
      if (picture.icon_field) {
        if (TscItemData* item = FindItemById(host.Items(), picture.item_id)) {
          item->icon = *picture.icon_field;
        }
      }
      host.ItemPictureReady(picture.item_id, picture.picture);
    });
  };
}

// Loads a page from facts taken when the task is created; later changes to the items do not reach
// the running Execute.
class LoadPageIconsWork final : public TaskWork {
 public:
  LoadPageIconsWork(IconTaskHost& host, const IconTaskFolders& folders, int page)
      : host_(host), page_(page), display_size_(host.IconDisplaySize()) {
    entries_ = SnapshotPage(host.Items(), page,
                            [&host](const TscItemData& item) { return host.HasIconImage(item); });
    sources_ = {folders.folders, folders.folder_icons_folder, host.FolderBackground()};
  }

  void Execute(TaskContext& context) override {
    // Several lanes may call the sink and the Closing check at the same time, so neither may rely
    // on running on one thread.
    LoadPageIconsOnAllCores(entries_, sources_, MainThreadSink(context, host_, display_size_),
                            [&context] { return context.Closing(); });
  }

  void Done() override {
    // The sink may have changed icon fields of items, hence the save before the page is reported.
    host_.SaveItemsIfModified();
    host_.PageIconsLoaded(page_);
  }

 private:
  IconTaskHost& host_;
  int page_;
  int display_size_;
  std::vector<PageEntryFacts> entries_;
  FolderIconSources sources_;
};

// Arg1 is the PNG to write, Arg2 the item id and Arg3 the source: either a picture's path or an
// icon handle in decimal.
class ConvertIconWork final : public TaskWork {
 public:
  ConvertIconWork(IconTaskHost& host, const IconTaskFolders& folders, const TaskArgs& args)
      : host_(host), folders_(folders), target_(args.Arg1),
        item_id_(ParseTaskNumber(args.Arg2, -1)), source_(args.Arg3),
        display_size_(host.IconDisplaySize()) {}

  void Execute(TaskContext& context) override {
    if (item_id_ < 0) return;
    // A path whose file is missing falls through to the number branch, where it parses to -1 and
    // ends the task.
    if (IsTaskPicture(source_) && FileExists(source_)) {
      ExtractIconToPng(source_, target_);
    } else {
      const std::int64_t handle = ParseTaskNumber(source_, -1);
      if (handle < 0) return;
      // Ownership given up by StartIconConversion is taken here, so the icon is freed on leaving
      // the block.
      const UniqueIcon icon(reinterpret_cast<HICON>(static_cast<std::intptr_t>(handle)));
      IconToPng(icon.get(), target_, PreferredShellIconSize());
    }
    // A missing PNG leaves the icon image as it is.
    if (!FileExists(target_)) return;
    ItemPicture picture;
    picture.item_id = static_cast<std::uint64_t>(item_id_);
    picture.picture = raster::SharedBitmap::Publish(LoadPicture(target_));
    MainThreadSink(context, host_, display_size_)(std::move(picture));
    // Copied last, so the picture is already on its way to the screen before the backup is
    // written.
    CopyIconToBackup(target_, folders_.backup_icons_folder);
  }

  void Done() override {
    // Told for a valid id even if Execute produced no picture.
    if (item_id_ >= 0) host_.ItemIconConverted(static_cast<std::uint64_t>(item_id_));
  }

 private:
  IconTaskHost& host_;
  IconTaskFolders folders_;
  std::wstring target_;
  std::int64_t item_id_;
  std::wstring source_;
  int display_size_;
};

class RefreshFolderWork final : public TaskWork {
 public:
  // Takes FolderFacts rather than keeping the item, which may be deleted while the task waits or
  // runs.
  RefreshFolderWork(IconTaskHost& host, const IconTaskFolders& folders, const TscItemData& folder)
      : host_(host),
        facts_(FolderFacts(folder)),
        sources_{folders.folders, folders.folder_icons_folder, host.FolderBackground()},
        display_size_(host.IconDisplaySize()) {}

  void Execute(TaskContext& context) override {
    ComposeFolderIcon(facts_, sources_, MainThreadSink(context, host_, display_size_), {});
  }

  void Done() override { host_.FolderIconRefreshed(facts_.id); }

 private:
  IconTaskHost& host_;
  FolderIconFacts facts_;
  FolderIconSources sources_;
  int display_size_;
};

}  // namespace

void LoadPageIcons(const std::vector<PageEntryFacts>& entries, const FolderIconSources& sources,
                   const PictureSink& sink, const StopRequested& stop) {
  for (const PageEntryFacts& entry : entries) {
    if (stop && stop()) return;
    // The try sits inside the loop and covers the sink too, so a failure costs one entry and the
    // next still loads.
    try {
      if (entry.is_folder) {
        LoadFolderIcons(entry.folder, sources, sink, stop);
      } else if (sink) {
        sink(LoadItemPicture(entry.shortcut, sources.folders));
      }
    } catch (...) {
    }
  }
}

void LoadPageIconsOnAllCores(const std::vector<PageEntryFacts>& entries, const FolderIconSources& sources,
                             const PictureSink& sink, const StopRequested& stop) {
  // hardware_concurrency may return 0 when the count is unknown; that counts as one core.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // With 8 cores, 7 entries give 7 / 8 + 1 = 1 lane, 20 give 3, and 24 or more give the limit of
  // 4. An empty page gives 1 and starts no thread.
  const std::size_t lanes = std::min({cores, kMaxPageLanes, entries.size() / kEntriesPerLane + 1});
  if (lanes <= 1) {
    LoadPageIcons(entries, sources, sink, stop);
    return;
  }
  // Entries are dealt out in turn, so every lane works from the top of the page down.
  std::vector<std::vector<PageEntryFacts>> parts(lanes);
  // For 20 entries and 3 lanes, lane 0 gets entries 0, 3, 6 and so on, and the shares are 7, 7 and
  // 6.
  for (std::size_t i = 0; i < entries.size(); ++i) parts[i % lanes].push_back(entries[i]);
  std::vector<std::thread> helpers;
  for (std::size_t lane = 1; lane < lanes; ++lane) {
    try {
      // The helpers use this function's locals by reference, which holds only because they are
      // joined before it returns. An exception leaving a thread would end the process, so the body
      // catches everything.
      helpers.emplace_back([&parts, &sources, &sink, &stop, lane]() noexcept {
        try {
          SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
          ComApartment com(COINIT_APARTMENTTHREADED);  // shell icons need an apartment
          LoadPageIcons(parts[lane], sources, sink, stop);
        } catch (...) {
        }
      });
    } catch (...) {
      // No thread for this lane: its share runs here after the first lane.
      LoadPageIcons(parts[lane], sources, sink, stop);
    }
  }
  // The calling thread works lane 0 itself instead of idling until the join.
  LoadPageIcons(parts[0], sources, sink, stop);
  for (std::thread& helper : helpers) helper.join();
}

IconTaskFolders AppIconTaskFolders() {
  const AppPaths& paths = Paths();
  return {AppIconFolders(), paths.FolderIconsFolder, paths.BackupIconsFolder};
}

void RegisterIconTasks(BackgroundWorker& worker, IconTaskHost& host, IconTaskFolders folders) {
  worker.RegisterTask(std::string(kTaskLoadAllIconFile),
                      [&host, folders](const TaskArgs& args) -> std::unique_ptr<TaskWork> {
                        // Text that is no number means page 0. The range check, 0 to 1000
                        // inclusive, also keeps the cast to int exact.
                        const auto page = ParseTaskNumber(args.Arg1, 0);
                        if (page < 0 || page > 1000) return nullptr;
                        return std::make_unique<LoadPageIconsWork>(host, folders, static_cast<int>(page));
                      });
  worker.RegisterTask(std::string(kTaskGetFileIconToPng),
                      [&host, folders](const TaskArgs& args) -> std::unique_ptr<TaskWork> {
                        return std::make_unique<ConvertIconWork>(host, folders, args);
                      });
  worker.RegisterTask(std::string(kTaskRefreshFolderIcon),
                      [&host, folders](const TaskArgs& args) -> std::unique_ptr<TaskWork> {
                        // Here the default 0 is itself refused, so a missing or malformed id
                        // starts nothing.
                        const auto id = ParseTaskNumber(args.Arg1, 0);
                        if (id <= 0) return nullptr;
                        const TscItemData* folder =
                            FindItemById(host.Items(), static_cast<std::uint64_t>(id));
                        if (!folder || !folder->isFolder) return nullptr;
                        return std::make_unique<RefreshFolderWork>(host, folders, *folder);
                      });
}

bool StartIconConversion(BackgroundWorker& worker, const std::wstring& target,
                         std::uint64_t item_id, UniqueIcon icon) {
  if (!icon) return false;
  // Task arguments are text, so the handle travels as a decimal number: 0x10003 becomes "65539",
  // which ConvertIconWork parses back.
  const auto handle = reinterpret_cast<std::intptr_t>(icon.get());
  if (!worker.StartBackgroundTask(kTaskGetFileIconToPng, target, std::to_wstring(item_id),
                                  std::to_wstring(handle))) {
    return false;  // icon is freed on return
  }
  // Given up only once the task is accepted; releasing it earlier would leak the icon when the
  // start is refused.
  icon.release();
  return true;
}

}  // namespace nimbril
