/*
 * Draws shapes from an outline built in the node's own coordinates. Draw insets the box, asks the
 * virtual Outline for a path, fills it and then strokes a rounded rectangle over it if HasStroke
 * allows. The callout replaces the outline and the hit test but shares Draw, and both setters call
 * WillChange while the old values are still in place.
 */
#include "toolkit/scene/shape_nodes.h"

#include <algorithm>

#include "toolkit/scene/draw_context.h"

namespace nimbril::scene {

void ShapeNode::SetStyle(ShapeStyle style) {
  WillChange();
  style_ = std::move(style);
}

raster::Path ShapeNode::Outline(const raster::RectF& box) const {
  return raster::Path::RoundRect(box, style_.corner_radius, style_.corner_radius);
}

void ShapeNode::Draw(DrawContext& dc) const {
  if (Width() <= 0 || Height() <= 0) return;
  // The stroke sits on the edge, so the box is inset by half of it to stay inside.
  const float inset = style_.stroke_enabled ? style_.stroke_thickness / 2 : 0;
  // A 100 pixel wide node with a stroke of 4 gets a box from 2 to 98, so the stroke covers 0 to
  // 100. A stroke thicker than the node leaves a box of size 0, not a negative one.
  const raster::RectF box{inset, inset, std::max(0.0f, Width() - 2 * inset), std::max(0.0f, Height() - 2 * inset)};
  const raster::Path outline = Outline(box);
  if (style_.fill_enabled) {
    const raster::Paint paint = style_.fill_tile ? raster::Paint::Tiled(style_.fill_tile.View())
                                                  : raster::Paint::Solid(style_.fill);
    dc.canvas.FillPath(outline, dc.transform, paint, dc.opacity);
  }
  if (style_.stroke_enabled && style_.stroke_thickness > 0 && HasStroke()) {
    dc.canvas.StrokeRoundRect(box, style_.corner_radius, style_.stroke_thickness, dc.transform, style_.stroke,
                              dc.opacity);
  }
}

void CalloutNode::SetCallout(float width, float length, CalloutSide side, float offset) {
  WillChange();
  callout_width_ = std::max(0.0f, width);
  callout_length_ = std::max(0.0f, length);
  side_ = side;
  // The offset may be negative, unlike the other two: -10 moves the pointer left on the top or
  // bottom side, and up on the left or right side.
  callout_offset_ = offset;
}

raster::Path CalloutNode::Outline(const raster::RectF& node_box) const {
  raster::RectF box = node_box;
  // The pointer takes at most the whole box: a length of 11 in a box 8 high becomes 8 and leaves a
  // body of height 0.
  const double len = std::min<double>(callout_length_, side_ == CalloutSide::Top || side_ == CalloutSide::Bottom
                                                           ? box.height
                                                           : box.width);
  raster::PointF a, tip, b;
  // Each case cuts the pointer's length off the body first and then places the triangle from the
  // reduced box. The corners a, tip, b run clockwise on screen for all four sides.
  switch (side_) {
    case CalloutSide::Top: {
      // In a 100 x 50 box at the origin, with width 23, length 11 and no offset, the body starts
      // at y = 11, the base runs from x = 38.5 to 61.5 and the tip is at (50, 0).
      box.y += len;
      box.height -= len;
      const double cx = box.x + box.width / 2 + callout_offset_;
      a = {cx - callout_width_ / 2.0, box.y + 0.5};
      tip = {cx, box.y - len};
      b = {cx + callout_width_ / 2.0, box.y + 0.5};
      break;
    }
    case CalloutSide::Bottom: {
      box.height -= len;
      const double cx = box.x + box.width / 2 + callout_offset_;
      a = {cx + callout_width_ / 2.0, box.Bottom() - 0.5};
      tip = {cx, box.Bottom() + len};
      b = {cx - callout_width_ / 2.0, box.Bottom() - 0.5};
      break;
    }
    case CalloutSide::Left: {
      box.x += len;
      box.width -= len;
      const double cy = box.y + box.height / 2 + callout_offset_;
      a = {box.x + 0.5, cy + callout_width_ / 2.0};
      tip = {box.x - len, cy};
      b = {box.x + 0.5, cy - callout_width_ / 2.0};
      break;
    }
    case CalloutSide::Right: {
      box.width -= len;
      const double cy = box.y + box.height / 2 + callout_offset_;
      a = {box.Right() - 0.5, cy - callout_width_ / 2.0};
      tip = {box.Right() + len, cy};
      b = {box.Right() - 0.5, cy + callout_width_ / 2.0};
      break;
    }
  }
  // The pointer overlaps the box by half a pixel so no seam shows between them.
  raster::Path path = raster::Path::RoundRect(box, Style().corner_radius, Style().corner_radius);
  if (callout_width_ > 0 && len > 0) path.Append(raster::Path::Triangle(a, tip, b));
  return path;
}

bool CalloutNode::ContainsLocal(PointF p) const {
  if (!LocalRect().Contains(p)) return false;
  const float len = callout_length_;
  switch (side_) {
    case CalloutSide::Top:
      if (p.y >= len) return true;
      // The allowed distance from the pointer's axis grows evenly from 0 at the tip to half the
      // width at the base: with width 23 and length 11, y = 5.5 allows 5.75 to each side. The
      // lower bound on the length keeps the division from meeting zero.
      return std::abs(p.x - (Width() / 2 + callout_offset_)) <= callout_width_ / 2 * (p.y / std::max(len, 1e-3f));
    case CalloutSide::Bottom:
      if (p.y <= Height() - len) return true;
      return std::abs(p.x - (Width() / 2 + callout_offset_)) <=
             callout_width_ / 2 * ((Height() - p.y) / std::max(len, 1e-3f));
    case CalloutSide::Left:
      if (p.x >= len) return true;
      return std::abs(p.y - (Height() / 2 + callout_offset_)) <= callout_width_ / 2 * (p.x / std::max(len, 1e-3f));
    case CalloutSide::Right:
      if (p.x <= Width() - len) return true;
      return std::abs(p.y - (Height() / 2 + callout_offset_)) <=
             callout_width_ / 2 * ((Width() - p.x) / std::max(len, 1e-3f));
  }
  return true;
}

}  // namespace nimbril::scene
