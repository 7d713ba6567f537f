#pragma once
// Draws a scene into a back buffer: walks the tree in drawing order, records what
// each visible node paints inside the damaged area, and composites the record on
// both cores. SceneCompositor ties it to the frame clock: one call per frame.
#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/draw_list.h"
#include "toolkit/raster/frame_compositor.h"
#include "toolkit/scene/scene.h"

namespace nimbril::scene {

class SceneRenderer {
 public:
  explicit SceneRenderer(bool parallel = true) : compositor_(parallel) {}

  // Colour under everything, straight ARGB (the host's fill).
  void SetFillColor(raster::Argb color) { fill_ = color; }
  raster::Argb FillColor() const { return fill_; }

  // Repaints the damaged parts of the target (the whole of it for full damage).
  void Render(const Scene& scene, const raster::BitmapView& target, const FrameDamage& damage);
  // Draws the node and its children alone onto a transparent target, the node's
  // own top-left corner at the target's (a snapshot of one control).
  void RenderNode(const Node& node, const raster::BitmapView& target);

 private:
  void RenderArea(const Scene& scene, const raster::BitmapView& target, const IntRect& area);
  void Record(const Node& node, const Affine& parent_world, float parent_z, float parent_opacity,
              const RectF& clip, PointF centre);

  raster::FrameCompositor compositor_;
  raster::DrawList list_;
  raster::Argb fill_ = 0xFF303030u;
};

// The scene with its back buffer: RenderFrame(now) advances the animations,
// repaints what changed and says where, so the host presents only that.
class SceneCompositor {
 public:
  explicit SceneCompositor(Scene& scene, bool parallel = true) : scene_(scene), renderer_(parallel) {}

  FrameDamage RenderFrame(double now);
  const raster::Bitmap& BackBuffer() const { return back_buffer_; }
  SceneRenderer& Renderer() { return renderer_; }

 private:
  Scene& scene_;
  SceneRenderer renderer_;
  raster::Bitmap back_buffer_;
};

}  // namespace nimbril::scene
