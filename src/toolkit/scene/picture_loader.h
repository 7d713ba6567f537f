#pragma once
// Pictures by file name for the controls that name their pictures (Src...).
// The host decodes with WIC; the core never touches files itself.
#include <string>

#include "toolkit/raster/bitmap.h"

namespace nimbril::scene {

class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // The decoded picture, or an empty one when the file is missing or unreadable.
  virtual raster::SharedBitmap Load(const std::wstring& path) = 0;
};

// A 1 x 1 transparent picture: what a control shows for a missing file.
raster::SharedBitmap EmptyPicture();

// A relative path (no drive, not rooted, not a UNC name) joined to the folder.
std::wstring ResolveAgainstFolder(const std::wstring& folder, const std::wstring& path);

}  // namespace nimbril::scene
