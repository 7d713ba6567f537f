#pragma once
// A visual object of the scene: a rectangle in its parent's coordinates with
// depth, scale, rotation about its centre, opacity and owned children. Setters
// report a change to the scene only when the value really changes, so that an
// unchanged frame costs nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/scene/easing.h"
#include "toolkit/scene/events.h"
#include "toolkit/scene/geometry.h"

namespace nimbril::scene {

class Scene;
class Node;
class Animation;
class FloatAnimation;
class DrawContext;

struct Thickness {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  friend bool operator==(const Thickness&, const Thickness&) = default;
};

// How the stored position is read. Controls store their top-left corner; GUI
// layers store their centre relative to the parent's centre, or, directly under
// the scene root, their centre in client coordinates.
enum class PositionMode { TopLeft, Centre };

// Placement by the parent's layout; margins keep the child off the slot's edges.
enum class Align { None, Client, Center, Top, Bottom, Left, Right, HorzCenter, VertCenter };

struct NodeHandlers {
  std::function<void(Node&, PointerEvent&)> pointer_down;
  std::function<void(Node&, PointerEvent&)> pointer_move;
  std::function<void(Node&, PointerEvent&)> pointer_up;
  std::function<void(Node&, PointerEvent&)> double_click;
  std::function<void(Node&, PointerEvent&)> wheel;
  std::function<void(Node&)> pointer_enter;
  std::function<void(Node&)> pointer_leave;
  std::function<void(Node&, KeyEvent&)> key_down;
  std::function<void(Node&, KeyEvent&)> character;
  std::function<void(Node&, DragEvent&)> drag_over;
  std::function<void(Node&, DragEvent&)> drop;
  std::function<void(Node&)> got_focus;
  std::function<void(Node&)> lost_focus;
  // The system took the pointer away from this node while it held it: no release
  // will follow.
  std::function<void(Node&)> capture_lost;
};

class Node {
 public:
  explicit Node(PositionMode mode = PositionMode::TopLeft);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Tree. Children are drawn in order, the last on top.
  Node* Parent() const { return parent_; }
  Scene* GetScene() const { return scene_; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto node = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *node;
    AddChild(std::move(node));
    return ref;
  }
  Node& AddChild(std::unique_ptr<Node> child);
  // Detaches the child and hands it back (nullptr if it is not a child).
  std::unique_ptr<Node> RemoveChild(Node& child);
  void ClearChildren();
  void BringToFront();
  void SendToBack();
  bool IsAncestorOf(const Node& other) const;

  const std::wstring& Name() const { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Position in the node's PositionMode; Z is depth away from the viewer.
  PositionMode GetPositionMode() const { return position_mode_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  float Z() const { return z_; }
  void SetX(float v);
  void SetY(float v);
  void SetZ(float v);
  void SetPosition(float x, float y);
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetWidth(float v) { SetSize(v, height_); }
  void SetHeight(float v) { SetSize(width_, v); }
  void SetSize(float w, float h);
  // Thickness of a layer; kept for the callers that set it, it does not draw.
  float Depth() const { return depth_; }
  void SetDepth(float v) { depth_ = v; }

  // Top-left corner in the parent's coordinates, whatever the mode.
  float Left() const;
  float Top() const;
  void SetLeftTop(float left, float top);
  void SetBounds(float left, float top, float width, float height);

  float ScaleX() const { return scale_x_; }
  float ScaleY() const { return scale_y_; }
  void SetScale(float sx, float sy);
  float RotateAngle() const { return rotate_angle_; }  // degrees, about the centre
  void SetRotateAngle(float degrees);
  float Opacity() const { return opacity_; }
  void SetOpacity(float v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool HitTest() const { return hit_test_; }
  void SetHitTest(bool v) { hit_test_ = v; }
  bool ClipChildren() const { return clip_children_; }
  void SetClipChildren(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool CanFocus() const { return can_focus_; }
  void SetCanFocus(bool v) { can_focus_ = v; }
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor c) { cursor_ = c; }

  const Thickness& Padding() const { return padding_; }
  void SetPadding(const Thickness& t);
  const Thickness& Margins() const { return margins_; }
  void SetMargins(const Thickness& t);
  Align GetAlign() const { return align_; }
  void SetAlign(Align a);

  // Properties by name ("Position.X", "Opacity", "RotateAngle.z", "Margins.Top",
  // ...), case-insensitive. Unknown names give nullopt / false.
  std::optional<float> GetProperty(std::wstring_view name) const;
  bool SetProperty(std::wstring_view name, float value);

  // Transforms. Local maps own coordinates (0..Width, 0..Height) to the parent's;
  // World is the chain up to the root; Screen adds depth.
  Affine LocalTransform() const;
  Affine WorldTransform() const;
  float AccumulatedZ() const;
  Affine ScreenTransform() const;
  float AbsoluteOpacity() const;
  // Visible itself and along the whole chain, and attached to a scene.
  bool IsShowing() const;
  // Where this node and its visible descendants may paint, in screen pixels.
  RectF ScreenBounds() const;
  // Scene point to own coordinates (nullopt when the transform is degenerate).
  std::optional<PointF> ScreenToLocal(PointF scene_point) const;
  RectF LocalRect() const { return {0, 0, width_, height_}; }
  // Content area: the local rectangle less the padding.
  RectF ContentRect() const;

  // Marks the node for repainting even though no property changed.
  void Repaint();
  // Lays out the aligned children again.
  void Realign();

  // Animations owned by this node.
  FloatAnimation& AddFloatAnimation(std::wstring property_name);
  Animation& AddAnimation(std::unique_ptr<Animation> animation);
  void RemoveAnimation(Animation& animation);
  const std::vector<std::unique_ptr<Animation>>& Animations() const { return animations_; }
  // Fire and forget: animates from the current value to `stop` and discards
  // itself at the end. A previous one on the same property is stopped first.
  FloatAnimation& AnimateFloat(std::wstring_view property_name, float stop, double duration_s,
                               AnimationType type = AnimationType::In,
                               Interpolation interpolation = Interpolation::Linear,
                               double delay_s = 0);

  NodeHandlers on;

  // Event entry points, called by the scene. Controls override them and call
  // the base, which raises the handler.
  virtual void OnPointerDown(PointerEvent& e);
  virtual void OnPointerMove(PointerEvent& e);
  virtual void OnPointerUp(PointerEvent& e);
  virtual void OnDoubleClick(PointerEvent& e);
  virtual void OnWheel(PointerEvent& e);
  virtual void OnPointerEnter();
  virtual void OnPointerLeave();
  virtual void OnKeyDown(KeyEvent& e);
  virtual void OnCharacter(KeyEvent& e);
  virtual void OnDragOver(DragEvent& e);
  virtual void OnDrop(DragEvent& e);
  virtual void OnGotFocus();
  virtual void OnLostFocus();
  virtual void OnCaptureLost();

  // Drawing in own coordinates; the renderer sets transform, opacity and clip.
  virtual void Draw(DrawContext& dc) const {}
  // Area the node paints in own coordinates; text and halos may overhang.
  virtual RectF LocalVisualBounds() const { return LocalRect(); }
  // Point in own coordinates against the node's shape.
  virtual bool ContainsLocal(PointF p) const { return LocalRect().Contains(p); }

  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }
  bool IsFocused() const;

 protected:
  // Call before changing anything that shows: records the old area as damaged.
  void WillChange();
  // Hooks for subclasses.
  virtual void OnResized() {}
  virtual void OnChildAdded(Node& child) {}
  virtual void OnAttached() {}
  virtual std::optional<float> GetExtraProperty(std::wstring_view name) const { return std::nullopt; }
  virtual bool SetExtraProperty(std::wstring_view name, float value) { return false; }
  virtual void DoRealign();

 private:
  friend class Scene;
  void AttachTo(Scene* scene);
  void DetachFromScene();
  RectF SubtreeBounds(const Affine& parent_world, float parent_z, const RectF& clip) const;
  void ParentLayoutChanged();
  void SetFloat(float& field, float value);

  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Animation>> animations_;
  std::wstring name_;
  int tag_ = 0;
  PositionMode position_mode_;
  float x_ = 0, y_ = 0, z_ = 0;
  float width_ = 0, height_ = 0, depth_ = 0;
  float scale_x_ = 1, scale_y_ = 1;
  float rotate_angle_ = 0;
  float opacity_ = 1;
  bool visible_ = true;
  bool hit_test_ = true;
  bool clip_children_ = false;
  bool enabled_ = true;
  bool can_focus_ = false;
  bool is_root_ = false;
  bool damage_pending_ = false;
  bool realigning_ = false;
  Cursor cursor_ = Cursor::Default;
  Thickness padding_;
  Thickness margins_;
  Align align_ = Align::None;

 protected:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace nimbril::scene
