#pragma once
// The icon cache on disk: choosing an item's picture (extracting it once when
// needed), retiring a deleted shortcut's icon into the backup, and the stock icons.
#include <string>

#include "items/icon_facts.h"
#include "items/icon_rules.h"

namespace nimbril {

class TscItemData;

// The folders of the process's paths.
IconFolders AppIconFolders();

// The file system as the icon rules see it.
class DiskIconFiles final : public IconFileProbe {
 public:
  bool FileExists(const std::wstring& path) const override;
  bool FolderExists(const std::wstring& path) const override;
};

// The full order for a shortcut: may extract into the cache on the calling thread.
ResolvedIcon ResolveItemIcon(const ItemIconFacts& item, const IconFolders& folders);
// Main thread: the same for a live item, setting its `icon` field (not the
// attribute) when the extraction named a new cache file.
std::wstring ResolveItemIcon(TscItemData& item);

// F: the cached picture of a folder; empty when the folder's identity is not a plain
// file name (it comes from the items file).
std::wstring FolderIconPath(const std::wstring& folder_icons_folder, const std::wstring& folder_guid);

// Copies a freshly made icon into the backup's icon folder, replacing an older copy;
// nothing happens while that folder does not exist.
bool CopyIconToBackup(const std::wstring& file, const std::wstring& backup_icons_folder);

// Before a shortcut is deleted: moves its cached icon into the backup's icon folder
// (created when missing). Stock icons, the fallback and folders retire nothing; a
// picture outside the cache is copied but never deleted. True when a file was moved.
bool RetireItemIcon(const TscItemData& item, const IconFolders& folders,
                    const std::wstring& backup_icons_folder);

}  // namespace nimbril
