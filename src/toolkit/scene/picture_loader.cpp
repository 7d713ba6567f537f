/*
 * Supplies a shared blank picture and completes relative picture paths, without touching the disk.
 */
#include "toolkit/scene/picture_loader.h"

namespace nimbril::scene {

raster::SharedBitmap EmptyPicture() {
  static const raster::SharedBitmap empty = raster::SharedBitmap::Publish(raster::Bitmap(1, 1));
  return empty;
}

std::wstring ResolveAgainstFolder(const std::wstring& folder, const std::wstring& path) {
  const bool has_drive = path.size() >= 2 && path[1] == L':';
  const bool rooted = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
  if (path.empty() || folder.empty() || has_drive || rooted) return path;
  const wchar_t last = folder.back();
  // Folder "a" and path "b.png" give "a\b.png"; a separator already ending the folder is not
  // doubled.
  return (last == L'\\' || last == L'/') ? folder + path : folder + L"\\" + path;
}

}  // namespace nimbril::scene
