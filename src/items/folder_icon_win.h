#pragma once
// A folder's picture: the user's own when it is custom, the cached composite when
// there is one, otherwise composed from the first nine children and cached.
#include <functional>

#include "items/icon_facts.h"
#include "items/icon_rules.h"

namespace nimbril {

struct FolderIconSources {
  IconFolders folders;
  std::wstring folder_icons_folder;
  raster::SharedBitmap background;  // the shared "folder.png"
};

// Receives each picture as soon as it is ready (children and the folder itself).
using PictureSink = std::function<void(ItemPicture picture)>;
// Asked before each child; true ends the work early.
using StopRequested = std::function<bool()>;

// ComposeFolderIcon: rebuilds the folder's picture from its children and caches it,
// unless the folder's picture is custom and exists.
void ComposeFolderIcon(const FolderIconFacts& folder, const FolderIconSources& sources,
                       const PictureSink& sink, const StopRequested& stop);

// The folder part of a page load: the stored picture when there is one (then only
// the children's icons are loaded), otherwise a new composite as above.
void LoadFolderIcons(const FolderIconFacts& folder, const FolderIconSources& sources,
                     const PictureSink& sink, const StopRequested& stop);

// A shortcut's icon resolved and decoded (extracting it first when needed).
ItemPicture LoadItemPicture(const ItemIconFacts& item, const IconFolders& folders);

}  // namespace nimbril
