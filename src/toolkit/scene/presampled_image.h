#pragma once
// A picture drawn scaled or at a fractional position keeps its bilinear samples
// once the same scale and sub-pixel phase come round again (a page at rest, a
// slide by whole pixels): later frames blend the kept samples at a whole-pixel
// offset, which gives the same pixels as sampling again.
#include <cstdint>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/canvas.h"
#include "toolkit/raster/geometry.h"

namespace nimbril::scene {

class PresampledImage {
 public:
  // source_key names the picture's content: a new picture needs a new key.
  void Draw(raster::Canvas& canvas, const raster::ConstBitmapView& src, std::uint64_t source_key,
            const raster::Affine& place, float opacity);
  void Reset();

 private:
  struct Key {
    std::uint64_t source = 0;
    double a = 0, d = 0, phase_x = 0, phase_y = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  bool Build(const raster::ConstBitmapView& src, const raster::Affine& local);

  Key key_;
  bool seen_ = false;  // key_ was drawn directly once: the next match keeps samples
  raster::Bitmap samples_;
  raster::IntRect origin_;  // left, top of the samples relative to the whole-pixel offset
};

}  // namespace nimbril::scene
