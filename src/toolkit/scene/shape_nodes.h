#pragma once
// Filled and stroked shapes: a (rounded) rectangle, and the callout rectangle
// whose outline carries a triangular pointer on one side.
#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/path.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {

struct ShapeStyle {
  bool fill_enabled = true;
  raster::Argb fill = 0xFFFFFFFFu;
  raster::SharedBitmap fill_tile;  // when set, the fill repeats this picture instead
  bool stroke_enabled = true;
  raster::Argb stroke = 0xFF000000u;
  float stroke_thickness = 1;
  float corner_radius = 0;
};

class ShapeNode : public Node {
 public:
  explicit ShapeNode(PositionMode mode = PositionMode::TopLeft) : Node(mode) {}
  const ShapeStyle& Style() const { return style_; }
  void SetStyle(ShapeStyle style);
  void Draw(DrawContext& dc) const override;

 protected:
  // The outline in own coordinates.
  virtual raster::Path Outline(const raster::RectF& box) const;
  virtual bool HasStroke() const { return true; }

 private:
  ShapeStyle style_;
};

using RectangleNode = ShapeNode;

enum class CalloutSide { Top, Left, Bottom, Right };

// The pop-over panel: the pointer of base `CalloutWidth` and height
// `CalloutLength` sticks out of the middle of one side (plus an offset); the
// box is the node less the pointer's length on that side. It is filled only:
// the stroke of the style is not drawn around the pointer's outline.
class CalloutNode final : public ShapeNode {
 public:
  using ShapeNode::ShapeNode;
  float CalloutWidth() const { return callout_width_; }
  float CalloutLength() const { return callout_length_; }
  void SetCallout(float width, float length, CalloutSide side = CalloutSide::Top, float offset = 0);
  CalloutSide Side() const { return side_; }
  bool ContainsLocal(PointF p) const override;

 protected:
  raster::Path Outline(const raster::RectF& box) const override;
  bool HasStroke() const override { return false; }

 private:
  float callout_width_ = 23;
  float callout_length_ = 11;
  float callout_offset_ = 0;
  CalloutSide side_ = CalloutSide::Top;
};

}  // namespace nimbril::scene
