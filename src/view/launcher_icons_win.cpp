/*
 * Brings icon pictures from a background worker into the image nodes of the launcher's items. A
 * page load starts from the staggered loader's callback or after a relayout; it enters the ids of
 * the page's items in requested_ and starts one worker task with the page number. Results come
 * back through the IconTaskHost overrides, which work with item ids or page numbers and look the
 * items up again. After a relayout, loaded_size_ decides whether every page is loaded again, and
 * requested_ which single pages still need it. Create comes first, as it registers the tasks that
 * the other methods start.
 */
#include "view/launcher_icons_win.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/file_io.h"
#include "items/icon_compose.h"
#include "items/icon_extract_win.h"
#include "items/item_data.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "view/housekeeping_timers_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

// Visits top-level entries only: the children of a folder are not passed to fn, and entries
// without an item are skipped.
template <typename Fn>
void ForEachOnPage(const ItemList& items, int page, Fn&& fn) {
  for (const ItemList::Entry& entry : items) {
    if (entry.item && entry.item->page == page) fn(*entry.item);
  }
}

}  // namespace

LauncherIcons::LauncherIcons(const ItemList& items, scene::Scene& scene, ItemPictures pictures,
                             std::function<void()> save_items, IconTaskFolders folders,
                             TimerHost* timers)
    : items_(items),
      scene_(scene),
      pictures_(std::move(pictures)),
      save_items_(std::move(save_items)),
      folders_(std::move(folders)),
      loader_(timers, [this](int page) { StartPageLoad(page); }) {
  // A public member, so it can be replaced; PageIconsLoaded tests it, and an empty function leaves
  // the step out.
  limit_working_set = [] { ApplyWorkingSetLimit(/*loaded=*/true); };
}

bool LauncherIcons::Create() {
  if (!worker_.Create()) return false;
  RegisterIconTasks(worker_, *this, folders_);
  return true;
}

void LauncherIcons::BeginLoading(int current_page, int page_count) {
  // Emptied first, so that a page result still under way from an earlier load shows no shadow on
  // an item until StartPageLoad has entered its id again.
  requested_.clear();
  loaded_size_ = IconDisplaySize();
  if (Closing()) return;
  loader_.Begin(current_page, page_count);
}

void LauncherIcons::AfterRelayout(int current_page, int page_count) {
  // Pictures made for 64 do not fit icons now drawn at 72, so a changed size starts the whole
  // schedule over.
  if (IconDisplaySize() != loaded_size_) {
    BeginLoading(current_page, page_count);
  } else {
    LoadUnreachedPages(page_count);
  }
}

int LauncherIcons::IconDisplaySize() const {
  for (const ItemList::Entry& entry : items_) {
    const ItemScene* objects = entry.item ? SceneOf(*entry.item) : nullptr;
    if (objects && objects->IconImage) {
      return static_cast<int>(std::lround(std::max(objects->IconImage->Width(), objects->IconImage->Height())));
    }
  }
  return 0;
}

// While the schedule is pending at Tag 3, pages 3 and up are left to it, and an unreached item on
// page 1 gets its page loaded here. Once nothing is pending, every page with an unreached item is
// loaded.
void LauncherIcons::LoadUnreachedPages(int page_count) {
  if (Closing()) return;
  // A set, so several unreached items on one page still start a single load.
  std::set<int> pages;
  for (const ItemList::Entry& entry : items_) {
    const TscItemData* item = entry.item.get();
    if (!item || !HasIconImage(*item) || requested_.count(item->id)) continue;
    if (item->page < 0 || item->page >= page_count) continue;
    // The schedule still comes to this page.
    if (loader_.Pending() && item->page >= loader_.tmLoadIcons.Tag) continue;
    pages.insert(item->page);
  }
  for (int page : pages) StartPageLoad(page);
}

void LauncherIcons::StartPageLoad(int page) {
  if (Closing()) return;
  ForEachOnPage(items_, page, [this](const TscItemData& item) {
    if (!HasIconImage(item)) return;
    // Entered before the task starts, because PageIconsLoaded passes over items whose id is not
    // here. A folder's direct children are entered with it.
    requested_.insert(item.id);
    for (const ItemList::Entry& child : item.Children) {
      if (child.item) requested_.insert(child.item->id);
    }
  });
  worker_.StartBackgroundTask(kTaskLoadAllIconFile, std::to_wstring(page));
}

// With the flag up, BeginLoading and StartPageLoad return at once, so no page load starts after
// this.
void LauncherIcons::SetClosing() noexcept {
  worker_.SetClosing();
  loader_.Stop();
}

bool LauncherIcons::HasIconImage(const TscItemData& item) const {
  const ItemScene* objects = SceneOf(item);
  return objects && objects->IconImage;
}

void LauncherIcons::ShowShadow(ItemScene& objects) const {
  if (!objects.ShadowImage) return;
  objects.ShadowImage->SetBitmap(pictures_.shadow);
  objects.ShadowImage->SetVisible(true);
}

void LauncherIcons::ItemPictureReady(std::uint64_t item_id, const raster::SharedBitmap& picture) {
  // The item may have been deleted, or the items reloaded, while the task ran.
  TscItemData* item = FindItemById(items_, item_id);
  ItemScene* objects = item ? SceneOf(*item) : nullptr;
  if (!objects || !objects->IconImage) return;
  // A picture that could not be decoded leaves the icon image as it is.
  if (!picture || picture.Width() <= 0 || picture.Height() <= 0) return;
  objects->IconImage->SetBitmap(picture);
  ShowShadow(*objects);
  // Reached only when the picture went into the icon image; a deleted item or an undecoded picture
  // has returned above.
  if (picture_observer_) picture_observer_->ItemPictureChanged(item_id, picture);
}

void LauncherIcons::PageIconsLoaded(int page) {
  {
    // The inner block ends the scene update before the working-set limit is applied.
    scene::UpdateScope update(scene_);
    // Every icon of the page gets its shadow, also one whose picture did not change
    // (an empty folder keeps "folder.png").
    ForEachOnPage(items_, page, [this](const TscItemData& item) {
      // Items that came after the load started (a reload) wait for their own load.
      if (!requested_.count(item.id)) return;
      if (ItemScene* objects = SceneOf(item); objects && objects->IconImage) ShowShadow(*objects);
    });
  }
  if (limit_working_set) limit_working_set();
}

void LauncherIcons::ItemIconConverted(std::uint64_t item_id) {
  TscItemData* item = FindItemById(items_, item_id);
  ItemScene* objects = item ? SceneOf(*item) : nullptr;
  if (!objects || !objects->IconImage) return;
  scene::UpdateScope update(scene_);
  ShowShadow(*objects);
  // No new bitmap is set here: the image draws again with the one it holds.
  objects->IconImage->Repaint();
}

void LauncherIcons::FolderIconRefreshed(std::uint64_t folder_id) {
  TscItemData* folder = FindItemById(items_, folder_id);
  ItemScene* objects = folder ? SceneOf(*folder) : nullptr;
  if (!objects || !objects->IconImage) return;
  objects->IconImage->Repaint();
}

void LauncherIcons::SaveItemsIfModified() {
  if (save_items_) save_items_();
}

// Decodes on the calling thread, so the picture is there when this returns. If the fallback cannot
// be decoded either, the image keeps its bitmap and only the shadow is shown.
void LauncherIcons::ShowFile(const TscItemData& item, const std::wstring& file) {
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->IconImage) return;
  std::optional<raster::Bitmap> picture = DecodeImageFile(file);
  if (!picture) picture = DecodeImageFile(FallbackIconPath(folders_.folders));
  // Drawn 1:1 like the pictures the worker prepares.
  const int size = IconDisplaySize();
  // Only shrinks: at size 64, a 256 by 256 picture becomes 64 by 64 and one of 48 by 48 stays as
  // it is. Size 0 means there is nothing to measure against, so the picture is used unscaled.
  if (picture && size > 0 && (picture->Width() > size || picture->Height() > size)) {
    picture = Resample(picture->View(), size, size);
  }
  scene::UpdateScope update(scene_);
  if (picture) objects->IconImage->SetBitmap(raster::SharedBitmap::Publish(std::move(*picture)));
  ShowShadow(*objects);
}

bool LauncherIcons::ApplyNewItemIcon(const TscItemData& item, const NewItemIcon& choice) {
  switch (choice.kind) {
    case NewItemIcon::Kind::kShowFile:
      ShowFile(item, choice.file);
      return true;
    case NewItemIcon::Kind::kExtractPicture:
      // The id travels as text instead of a reference, so the task does not depend on the item
      // staying in the list.
      return worker_.StartBackgroundTask(kTaskGetFileIconToPng, choice.file, std::to_wstring(item.id),
                                         choice.source);
    case NewItemIcon::Kind::kExtractShellIcon:
      // The shell icon is fetched here, before the conversion is started with it.
      return StartIconConversion(worker_, choice.file, item.id,
                                 GetShellIcon(choice.source, PreferredShellIconSize()));
  }
  return false;
}

bool LauncherIcons::RefreshFolderIcon(const TscItemData& folder) {
  if (!folder.isFolder) return false;
  return worker_.StartBackgroundTask(kTaskRefreshFolderIcon, std::to_wstring(folder.id));
}

}  // namespace nimbril
