#pragma once
// A picture: stretched over the node, fitted inside it keeping its proportions,
// or tiled from the top-left corner.
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/presampled_image.h"

namespace nimbril::scene {

enum class ImageMode { Stretch, Fit, Tile };

class ImageNode : public Node {
 public:
  explicit ImageNode(PositionMode mode = PositionMode::TopLeft) : Node(mode) {}

  const raster::SharedBitmap& Bitmap() const { return bitmap_; }
  void SetBitmap(raster::SharedBitmap bitmap);
  ImageMode Mode() const { return mode_; }
  void SetMode(ImageMode mode);
  // The picture has no transparent pixels: drawn 1:1 at full opacity it is
  // copied instead of blended (the full-screen background).
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  void Draw(DrawContext& dc) const override;
  // Where the picture lands inside the node (Fit centres it).
  RectF PictureRect() const;

 private:
  raster::SharedBitmap bitmap_;
  ImageMode mode_ = ImageMode::Stretch;
  bool opaque_ = false;
  mutable PresampledImage presampled_;
};

}  // namespace nimbril::scene
