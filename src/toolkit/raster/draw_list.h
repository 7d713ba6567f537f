#pragma once
// A recorded sequence of canvas calls, replayed later into one or more painters.
// It keeps views, not copies of pixels: what they show must outlive the replay.
#include <vector>

#include "toolkit/raster/canvas.h"

namespace nimbril::raster {

class DrawList final : public Canvas {
 public:
  void PushClip(const IntRect& rect) override;
  void PopClip() override;
  void Clear(Argb color) override;
  // A copy straight after a clear is kept as one ClearAndCopy.
  void CopyImage(const ConstBitmapView& src, int x, int y) override;
  void ClearAndCopy(Argb color, const ConstBitmapView& src, int x, int y) override;
  void DrawImage(const ConstBitmapView& src, const Affine& to_target, float opacity) override;
  void DrawMask(const MaskView& mask, const Affine& to_target, Argb color,
                float opacity) override;
  void FillPath(const Path& path, const Affine& to_target, const Paint& paint,
                float opacity) override;

  void Reset() { ops_.clear(); }
  bool Empty() const { return ops_.empty(); }
  void Replay(Canvas& canvas) const;

 private:
  enum class Op { kPushClip, kPopClip, kClear, kCopy, kClearCopy, kImage, kMask, kPath };
  struct Entry {
    explicit Entry(Op o) : op(o) {}
    Op op;
    IntRect rect;
    ConstBitmapView image;
    MaskView mask;
    Affine transform;
    Paint paint;
    Path path;
    Argb color = 0;
    float opacity = 1;
    int x = 0, y = 0;
  };
  std::vector<Entry> ops_;
};

}  // namespace nimbril::raster
