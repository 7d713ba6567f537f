/*
 * Draws a shared bitmap into a node by one of three routes: tiling, a plain pixel copy, or a
 * resampled draw through the cached presampler. The setters report a change before storing the new
 * value, and do nothing when the value is the same.
 */
#include "toolkit/scene/image_node.h"

#include <algorithm>
#include <cmath>

#include "toolkit/scene/draw_context.h"

namespace nimbril::scene {

void ImageNode::SetBitmap(raster::SharedBitmap bitmap) {
  if (bitmap == bitmap_) return;
  WillChange();
  bitmap_ = std::move(bitmap);
}

void ImageNode::SetMode(ImageMode mode) {
  if (mode == mode_) return;
  WillChange();
  mode_ = mode;
}

RectF ImageNode::PictureRect() const {
  const float bw = static_cast<float>(bitmap_.Width());
  const float bh = static_cast<float>(bitmap_.Height());
  if (mode_ != ImageMode::Fit || bw <= 0 || bh <= 0) return LocalRect();
  // The smaller ratio fits both sides: a 200x100 bitmap in a 100x100 node gets k = 0.5 and lands
  // 25 pixels down.
  const float k = std::min(Width() / bw, Height() / bh);
  const float w = bw * k;
  const float h = bh * k;
  return RectF::FromXYWH((Width() - w) / 2, (Height() - h) / 2, w, h);
}

void ImageNode::Draw(DrawContext& dc) const {
  if (!bitmap_ || Width() <= 0 || Height() <= 0) return;
  const raster::ConstBitmapView src = bitmap_.View();
  if (mode_ == ImageMode::Tile) {
    dc.canvas.TileImage(src, ToRaster(LocalRect()), dc.transform, dc.opacity);
    return;
  }
  const RectF r = PictureRect();
  const raster::Affine place = dc.transform * raster::Affine{r.Width() / src.width, 0, 0, r.Height() / src.height,
                                                             r.left, r.top};
  // Copying skips blending and resampling, so it needs full opacity and whole-pixel placement.
  if (opaque_ && dc.opacity >= 1 && place.IsIntegerTranslation()) {
    dc.canvas.CopyImage(src, static_cast<int>(place.tx), static_cast<int>(place.ty));
    return;
  }
  presampled_.Draw(dc.canvas, src, bitmap_.Id(), place, dc.opacity);
}

}  // namespace nimbril::scene
