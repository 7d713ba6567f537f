#pragma once
// Picture files for the scene's controls, decoded by the Windows Imaging Component.
#include "toolkit/scene/picture_loader.h"

namespace nimbril::host {

class WicPictureLoader final : public scene::PictureLoader {
 public:
  // A missing, empty or broken file gives the 1 x 1 transparent picture.
  raster::SharedBitmap Load(const std::wstring& path) override;
};

}  // namespace nimbril::host
