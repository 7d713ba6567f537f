/*
 * Records the node tree, parents before children, into a draw list that the compositor then paints
 * into one area of the target. The walk hands down the transform, total depth, opacity and clip,
 * so a node's place on screen follows from its ancestors. RenderFrame advances the scene first, so
 * the recording sees the values of this frame.
 */
#include "toolkit/scene/scene_renderer.h"

#include "toolkit/scene/draw_context.h"

namespace nimbril::scene {
namespace {

// A disabled control is drawn at 60 % of its opacity.
constexpr float kDisabledOpacity = 0.6f;

}  // namespace

void SceneRenderer::Render(const Scene& scene, const raster::BitmapView& target, const FrameDamage& damage) {
  if (target.Empty()) return;
  if (damage.full) {
    RenderArea(scene, target, IntRect{0, 0, target.width, target.height});
    return;
  }
  for (const IntRect& r : damage.rects) {
    const IntRect area = Intersect(r, IntRect{0, 0, target.width, target.height});
    if (!area.Empty()) RenderArea(scene, target, area);
  }
}

void SceneRenderer::RenderNode(const Node& node, const raster::BitmapView& target) {
  if (target.Empty()) return;
  // The parent's side of the node's own transform is undone, so the node draws in
  // its own coordinates, unscaled by depth.
  const std::optional<Affine> undo_local = node.LocalTransform().Inverse();
  if (!undo_local) return;
  const IntRect area{0, 0, target.width, target.height};
  list_.Reset();
  list_.PushClip(area);
  list_.Clear(0);
  const RectF clip{0, 0, static_cast<float>(target.width), static_cast<float>(target.height)};
  // The inverse passed as parent transform cancels the node's own, and -Z brings its depth to 0,
  // where the scale is 1. Children keep their depth relative to the node and are scaled about the
  // target's top-left corner. The node's own opacity still counts.
  Record(node, *undo_local, -node.Z(), 1, clip, PointF{});
  list_.PopClip();
  compositor_.Render(target, area, list_);
}

void SceneRenderer::RenderArea(const Scene& scene, const raster::BitmapView& target, const IntRect& area) {
  list_.Reset();
  list_.PushClip(area);
  list_.Clear(fill_);
  const RectF clip{static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                   static_cast<float>(area.bottom)};
  Record(scene.Root(), Affine{}, 0, 1, clip, scene.Centre());
  list_.PopClip();
  compositor_.Render(target, area, list_);
}

void SceneRenderer::Record(const Node& node, const Affine& parent_world, float parent_z, float parent_opacity,
                           const RectF& clip, PointF centre) {
  if (!node.Visible()) return;
  float opacity = parent_opacity * node.Opacity();
  // Opacity multiplies down the tree: a disabled, otherwise opaque child of a parent at 0.5 is
  // drawn at 0.3.
  if (!node.Enabled()) opacity *= kDisabledOpacity;
  if (opacity <= 0) return;
  const Affine world = parent_world * node.LocalTransform();
  const float z = parent_z + node.Z();
  const float k = Scene::DepthScale(z);
  if (k <= 0) return;
  // The depth scale goes into this node's screen transform but not into world, which the children
  // inherit. Each child is scaled once, by its own total depth, and the scales do not compound.
  const Affine screen = k == 1 ? world : Affine::ScaleAbout(k, centre.x, centre.y) * world;

  // A node outside the clip is not drawn, yet its children are still visited, as they may lie
  // beyond its bounds.
  if (Intersects(screen.MapRect(node.LocalVisualBounds()), clip)) {
    DrawContext dc(list_, ToRaster(screen), opacity);
    node.Draw(dc);
  }
  if (node.Children().empty()) return;
  RectF child_clip = clip;
  const bool clipping = node.ClipChildren();
  if (clipping) {
    child_clip = Intersect(clip, screen.MapRect(node.LocalRect()));
    if (child_clip.IsEmpty()) return;
    list_.PushClip(CoveringPixels(child_clip));
  }
  for (const auto& child : node.Children()) Record(*child, world, z, opacity, child_clip, centre);
  if (clipping) list_.PopClip();
}

FrameDamage SceneCompositor::RenderFrame(double now) {
  FrameDamage damage = scene_.Advance(now);
  // A new buffer holds nothing of the last frame, so partial damage would leave gaps; the whole is
  // repainted, or nothing if the new size is empty.
  if (back_buffer_.Width() != scene_.Width() || back_buffer_.Height() != scene_.Height()) {
    back_buffer_ = raster::Bitmap(scene_.Width(), scene_.Height());
    damage = FrameDamage{!back_buffer_.Empty(), {}};
  }
  if (!damage.Empty()) renderer_.Render(scene_, back_buffer_.View(), damage);
  return damage;
}

}  // namespace nimbril::scene
