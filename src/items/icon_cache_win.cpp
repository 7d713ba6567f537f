/*
 * Connects the icon rules to the real disk: the rules decide which picture an item uses, while
 * this code supplies the file checks, path resolution and extraction they call back into. It also
 * builds the path of a folder's cached picture and, for a shortcut about to be deleted, copies its
 * icon to the backup before removing the cached file.
 */
#include "items/icon_cache_win.h"

#include <windows.h>

#include "app/paths.h"
#include "base/file_io.h"
#include "base/path_util.h"
#include "items/icon_extract_win.h"
#include "items/item_data.h"

namespace nimbril {

IconFolders AppIconFolders() {
  const AppPaths& paths = Paths();
  return {paths.IconsFolder, paths.LinksFolder, paths.ResFolder};
}

// The nimbril:: qualifier is needed: the bare name would find this method and recurse without end.
bool DiskIconFiles::FileExists(const std::wstring& path) const {
  return !path.empty() && nimbril::FileExists(path);
}

bool DiskIconFiles::FolderExists(const std::wstring& path) const {
  return !path.empty() && nimbril::FolderExists(path);
}

ResolvedIcon ResolveItemIcon(const ItemIconFacts& item, const IconFolders& folders) {
  DiskIconFiles disk;
  auto resolve = [&](const std::wstring& path) { return ResolveItemPath(path, folders.links); };
  auto extract = [](const std::wstring& source, const std::wstring& target) {
    ExtractIconToPng(source, target);
  };
  return ResolveIconWith(item.icon, item.path, folders, disk, resolve, extract);
}

std::wstring ResolveItemIcon(TscItemData& item) {
  ResolvedIcon resolved = ResolveItemIcon(ItemFacts(item), AppIconFolders());
  // Without a new value from the rules, the item's current icon field stays as it is.
  if (resolved.icon_field) item.icon = std::move(*resolved.icon_field);
  return resolved.file;
}

std::wstring FolderIconPath(const std::wstring& folder_icons_folder, const std::wstring& folder_guid) {
  // The identity comes from the items file: anything but a plain name could reach
  // outside the folder-icon cache.
  if (folder_icons_folder.empty() || !IsPlainFileName(folder_guid)) return {};
  // The parts are joined without a separator, so the folder path must already end in one.
  return folder_icons_folder + folder_guid + L".png";
}

bool CopyIconToBackup(const std::wstring& file, const std::wstring& backup_icons_folder) {
  if (backup_icons_folder.empty() || !FolderExists(backup_icons_folder)) return false;
  const std::optional<std::string> bytes = ReadFileBytes(file);
  return bytes && WriteFileAtomic(backup_icons_folder + std::wstring(ItemFileName(file)), *bytes);
}

bool RetireItemIcon(const TscItemData& item, const IconFolders& folders,
                    const std::wstring& backup_icons_folder) {
  if (item.isFolder || backup_icons_folder.empty()) return false;
  DiskIconFiles disk;
  auto resolve = [&](const std::wstring& path) { return ResolveItemPath(path, folders.links); };
  // An icon that was never extracted has nothing to retire, so nothing is extracted.
  const IconChoice choice = ChooseItemIcon(item.icon, item.path, folders, disk, resolve);
  if (choice.kind != IconChoice::Kind::kUseFile || !disk.FileExists(choice.file)) return false;
  if (!ShouldRetireIcon(choice.file, folders)) return false;
  // The result needs no check here, because CopyIconToBackup returns false when the folder still
  // does not exist.
  if (!FolderExists(backup_icons_folder)) CreateDirectoryW(backup_icons_folder.c_str(), nullptr);
  // Copying comes before deleting, so a failed backup leaves the original in place.
  if (!CopyIconToBackup(choice.file, backup_icons_folder)) return false;
  // A picture outside the cache has been copied by now, yet the result is false because nothing
  // was moved.
  if (!IsInsideIconCache(choice.file, folders)) return false;
  return DeleteFileW(choice.file.c_str()) != FALSE;
}

}  // namespace nimbril
