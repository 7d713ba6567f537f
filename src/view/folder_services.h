#pragma once
// What the folder panel needs of the launcher window and the system: whether the
// launcher shows, waiting while messages run, texts, the panel's picture, new
// folder identities, the worker's folder icon task and the folder icon cache.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

class TscItemData;

class FolderServices {
 public:
  virtual ~FolderServices() = default;
  virtual bool LauncherShowing() const = 0;
  // Lets queued messages run for ms milliseconds.
  virtual void Wait(std::uint32_t ms) = 0;
  virtual std::wstring Translate(std::wstring_view text) = 0;
  // "images\folderBg.png" of the resource folder (empty when it cannot be read).
  virtual raster::SharedBitmap LoadPanelPicture() = 0;
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  virtual std::wstring NewFolderGuid() = 0;
  // The task "RefreshFolderIcon": the worker composes the folder's picture from its
  // children, caches it and hands it to the folder's icon.
  virtual void RefreshFolderIcon(const TscItemData& folder) = 0;
  // Deletes the folder's composite picture from the folder icon cache.
  virtual void DeleteFolderIcon(const std::wstring& folder_guid) = 0;

 protected:
  FolderServices() = default;
  FolderServices(const FolderServices&) = default;
  FolderServices& operator=(const FolderServices&) = default;
};

}  // namespace nimbril
