/*
 * Produces the pictures of a folder and its children and hands each to the sink as soon as it
 * exists. Both entry points look for a stored picture file first; when they need a composite, they
 * load the children, keep up to nine icons as cells, then draw, save and deliver the result. They
 * differ in when a stored file is good enough and in how many children they deliver.
 */
#include "items/folder_icon_win.h"

#include <vector>

#include "base/file_io.h"
#include "items/icon_cache_win.h"
#include "items/icon_compose.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

ItemPicture FolderPicture(std::uint64_t id, raster::Bitmap bitmap) {
  ItemPicture picture;
  picture.item_id = id;
  picture.picture = raster::SharedBitmap::Publish(std::move(bitmap));
  picture.is_folder_picture = true;
  return picture;
}

// Children's icons, each handed on; the first nine are kept for the composite when
// compose is set. False when stopped early.
bool LoadChildren(const FolderIconFacts& folder, const FolderIconSources& sources,
                  const PictureSink& sink, const StopRequested& stop, bool compose,
                  std::vector<raster::SharedBitmap>& cells) {
  for (std::size_t i = 0; i < folder.children.size(); ++i) {
    if (stop && stop()) return false;
    // A failing child leaves its cell empty and does not stop the folder.
    try {
      ItemPicture child = LoadItemPicture(folder.children[i], sources.folders);
      // The cell is taken before the sink call, because that call moves the child away.
      if (compose && i < kFolderCells) cells.push_back(child.picture);
      if (sink) sink(std::move(child));
    } catch (...) {
      // If loading child 2 throws, this blank entry keeps child 3 at index 3, and so in its own
      // place on the composite.
      if (compose && i < kFolderCells) cells.emplace_back();
    }
  }
  return true;
}

void ComposeAndCache(const FolderIconFacts& folder, const FolderIconSources& sources,
                     const std::vector<raster::SharedBitmap>& cells, const PictureSink& sink) {
  std::vector<raster::ConstBitmapView> views;
  for (const auto& cell : cells) views.push_back(cell.View());
  raster::Bitmap composite = ComposeFolderPicture(sources.background.View(), views);
  // An unsavable picture (no folder-icon folder) is simply composed again next time.
  const std::wstring cached = FolderIconPath(sources.folder_icons_folder, folder.folderGUID);
  if (!cached.empty()) (void)SavePng(composite.View(), cached);
  // Delivery comes after saving because it moves the composite's pixels away.
  if (sink) sink(FolderPicture(folder.id, std::move(composite)));
}

}  // namespace

ItemPicture LoadItemPicture(const ItemIconFacts& item, const IconFolders& folders) {
  ResolvedIcon resolved = ResolveItemIcon(item, folders);
  ItemPicture picture;
  picture.item_id = item.id;
  picture.picture = raster::SharedBitmap::Publish(LoadPicture(resolved.file));
  picture.icon_field = std::move(resolved.icon_field);
  return picture;
}

void ComposeFolderIcon(const FolderIconFacts& folder, const FolderIconSources& sources,
                       const PictureSink& sink, const StopRequested& stop) {
  const std::wstring cached = FolderIconPath(sources.folder_icons_folder, folder.folderGUID);
  // Only a custom picture is kept: a stored composite is rebuilt and overwritten, and a custom
  // folder whose file is gone gets a composite too.
  if (folder.customfolderIcon && !cached.empty() && FileExists(cached)) {
    if (sink) sink(FolderPicture(folder.id, LoadPicture(cached)));
    return;
  }
  std::vector<raster::SharedBitmap> cells;
  // Only the first nine children take part here.
  FolderIconFacts shown = folder;
  if (shown.children.size() > kFolderCells) shown.children.resize(kFolderCells);
  // Returning on a stop keeps a half-filled composite from being cached.
  if (!LoadChildren(shown, sources, sink, stop, true, cells)) return;
  ComposeAndCache(folder, sources, cells, sink);
}

void LoadFolderIcons(const FolderIconFacts& folder, const FolderIconSources& sources,
                     const PictureSink& sink, const StopRequested& stop) {
  const std::wstring cached = FolderIconPath(sources.folder_icons_folder, folder.folderGUID);
  const bool have_cached = !cached.empty() && FileExists(cached);
  if (folder.customfolderIcon && have_cached && folder.children.empty()) {
    if (sink) sink(FolderPicture(folder.id, LoadPicture(cached)));
    return;
  }
  // An empty folder gets no picture here unless it is custom and its file exists;
  // ComposeFolderIcon would still draw the bare background.
  if (folder.children.empty()) return;
  if (have_cached && sink) sink(FolderPicture(folder.id, LoadPicture(cached)));
  std::vector<raster::SharedBitmap> cells;
  // With 12 children and nothing stored, all 12 are loaded and delivered, but only the first nine
  // become cells.
  if (!LoadChildren(folder, sources, sink, stop, !have_cached, cells)) return;
  if (!have_cached) ComposeAndCache(folder, sources, cells, sink);
}

}  // namespace nimbril
