#pragma once
// Immediate drawing into a target bitmap (the back buffer or any other view).
#include <vector>

#include "toolkit/raster/canvas.h"

namespace nimbril::raster {

class Painter final : public Canvas {
 public:
  explicit Painter(const BitmapView& target);
  // Limits all drawing to band (used by the compositor to split a frame in rows).
  Painter(const BitmapView& target, const IntRect& band);

  IntRect Clip() const { return clips_.back(); }

  void PushClip(const IntRect& rect) override;
  void PopClip() override;
  void Clear(Argb color) override;
  void CopyImage(const ConstBitmapView& src, int x, int y) override;
  void ClearAndCopy(Argb color, const ConstBitmapView& src, int x, int y) override;
  void DrawImage(const ConstBitmapView& src, const Affine& to_target, float opacity) override;
  void DrawMask(const MaskView& mask, const Affine& to_target, Argb color,
                float opacity) override;
  void FillPath(const Path& path, const Affine& to_target, const Paint& paint,
                float opacity) override;

 private:
  void FillPixels(const IntRect& r, Pixel p);

  BitmapView target_;
  std::vector<IntRect> clips_;  // never empty: the first entry is the band
  std::vector<float> cover_;    // scratch for the shape filler
};

}  // namespace nimbril::raster
