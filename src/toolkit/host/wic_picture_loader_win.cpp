/*
 * Decodes a picture file into a shared bitmap and answers an empty path or an unusable image with
 * the scene's empty picture.
 */
#include "toolkit/host/wic_picture_loader_win.h"

#include "toolkit/image_codec_win.h"

namespace nimbril::host {

raster::SharedBitmap WicPictureLoader::Load(const std::wstring& path) {
  if (path.empty()) return scene::EmptyPicture();
  std::optional<raster::Bitmap> picture = DecodeImageFile(path);
  if (!picture || picture->Empty()) return scene::EmptyPicture();
  return raster::SharedBitmap::Publish(std::move(*picture));
}

}  // namespace nimbril::host
