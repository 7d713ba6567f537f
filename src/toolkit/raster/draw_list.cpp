/*
 * Stores canvas calls as entries in ops_, in call order, and plays them back by switching on the
 * op. Fields an op does not use keep their defaults, and Replay passes on just those the op needs.
 * Clip pushes and pops are recorded unchecked, so balancing them is up to the caller.
 */
#include "toolkit/raster/draw_list.h"

namespace nimbril::raster {

void DrawList::PushClip(const IntRect& rect) {
  Entry e{Op::kPushClip};
  e.rect = rect;
  ops_.push_back(std::move(e));
}

void DrawList::PopClip() { ops_.push_back(Entry{Op::kPopClip}); }

void DrawList::Clear(Argb color) {
  Entry e{Op::kClear};
  e.color = color;
  ops_.push_back(std::move(e));
}

void DrawList::CopyImage(const ConstBitmapView& src, int x, int y) {
  // The clear must be the entry directly before: a clip change in between would give the two
  // different areas. The entry is changed in place and keeps its colour.
  if (!ops_.empty() && ops_.back().op == Op::kClear) {
    Entry& clear = ops_.back();
    clear.op = Op::kClearCopy;
    clear.image = src;
    clear.x = x;
    clear.y = y;
    return;
  }
  Entry e{Op::kCopy};
  e.image = src;
  e.x = x;
  e.y = y;
  ops_.push_back(std::move(e));
}

void DrawList::ClearAndCopy(Argb color, const ConstBitmapView& src, int x, int y) {
  Entry e{Op::kClearCopy};
  e.color = color;
  e.image = src;
  e.x = x;
  e.y = y;
  ops_.push_back(std::move(e));
}

void DrawList::DrawImage(const ConstBitmapView& src, const Affine& to_target, float opacity) {
  Entry e{Op::kImage};
  e.image = src;
  e.transform = to_target;
  e.opacity = opacity;
  ops_.push_back(std::move(e));
}

void DrawList::DrawMask(const MaskView& mask, const Affine& to_target, Argb color,
                        float opacity) {
  Entry e{Op::kMask};
  e.mask = mask;
  e.transform = to_target;
  e.color = color;
  e.opacity = opacity;
  ops_.push_back(std::move(e));
}

void DrawList::FillPath(const Path& path, const Affine& to_target, const Paint& paint,
                        float opacity) {
  Entry e{Op::kPath};
  e.path = path;
  e.transform = to_target;
  // The entry has its own Paint, but the tile inside is still a view of the caller's pixels.
  e.paint = paint;
  e.opacity = opacity;
  ops_.push_back(std::move(e));
}

// Only reads the list, which lets FrameCompositor replay it on two threads at once.
void DrawList::Replay(Canvas& canvas) const {
  for (const Entry& e : ops_) {
    switch (e.op) {
      case Op::kPushClip: canvas.PushClip(e.rect); break;
      case Op::kPopClip: canvas.PopClip(); break;
      case Op::kClear: canvas.Clear(e.color); break;
      case Op::kCopy: canvas.CopyImage(e.image, e.x, e.y); break;
      case Op::kClearCopy: canvas.ClearAndCopy(e.color, e.image, e.x, e.y); break;
      case Op::kImage: canvas.DrawImage(e.image, e.transform, e.opacity); break;
      case Op::kMask: canvas.DrawMask(e.mask, e.transform, e.color, e.opacity); break;
      case Op::kPath: canvas.FillPath(e.path, e.transform, e.paint, e.opacity); break;
    }
  }
}

}  // namespace nimbril::raster
