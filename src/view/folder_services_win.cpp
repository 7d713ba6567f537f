#include "view/folder_services_win.h"

#include "app/language.h"
#include "app/paths.h"
#include "base/path_util.h"
#include "items/icon_cache_win.h"
#include "items/items_files_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/wait.h"
#include "view/launcher_icons_win.h"

namespace nimbril {

bool LauncherFolderServices::LauncherShowing() const { return IsWindowVisible(window_) != FALSE; }

void LauncherFolderServices::Wait(std::uint32_t ms) { (void)nimbril::Wait(ms); }

std::wstring LauncherFolderServices::Translate(std::wstring_view text) { return nimbril::Translate(text); }

raster::SharedBitmap LauncherFolderServices::LoadPanelPicture() {
  return raster::SharedBitmap::Publish(LoadPicture(CombinePath(Paths().ResFolder, L"Images\\folderBg.png")));
}

std::wstring LauncherFolderServices::NewFolderGuid() { return nimbril::NewFolderGuid(); }

void LauncherFolderServices::RefreshFolderIcon(const TscItemData& folder) {
  // A worker that cannot take the task leaves the old picture; the next load redraws it.
  if (icons_) (void)icons_->RefreshFolderIcon(folder);
}

void LauncherFolderServices::DeleteFolderIcon(const std::wstring& folder_guid) {
  const std::wstring file = FolderIconPath(Paths().FolderIconsFolder, folder_guid);
  if (!file.empty()) (void)DeleteFileW(file.c_str());  // one already gone is fine
}

}  // namespace nimbril
