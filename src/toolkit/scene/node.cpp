/*
 * Implements the tree that the scene is made of: ownership of children, placement and alignment,
 * transforms, visible bounds, animations and event hooks. Setters compare first, then call
 * WillChange() while the old state is still in place, and only then store the value. Size and
 * margin changes travel upwards through ParentLayoutChanged() and come back down as SetBounds()
 * calls from the parent's Realign(). scene_ is null while a node is outside a scene, and change
 * reports are then dropped. Each parent owns its children, and parent_ is a plain back pointer.
 */
#include "toolkit/scene/node.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/scene.h"

namespace nimbril::scene {
namespace {

// Large but finite, so Intersect() with it leaves ordinary rectangles unchanged.
constexpr RectF kUnclipped{-1e9f, -1e9f, 1e9f, 1e9f};

}  // namespace

Node::Node(PositionMode mode) : position_mode_(mode) {}

Node::~Node() {
  // Children first, so that each leaves the scene's bookkeeping on its own.
  children_.clear();
  animations_.clear();
  // A node already taken out of its scene has a null scene_ and has been reported before.
  if (scene_) scene_->NoteDetached(*this);
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  // The parent is linked before AttachTo(), so OnAttached() can already look up the tree.
  // WillChange() comes after it because it needs scene_.
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (scene_) ref.AttachTo(scene_);
  ref.WillChange();
  OnChildAdded(ref);
  if (ref.align_ != Align::None) Realign();
  return ref;
}

std::unique_ptr<Node> Node::RemoveChild(Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  // Reported before detaching, which clears scene_ and would turn this call into nothing.
  child.WillChange();
  child.DetachFromScene();
  // Ownership passes to the caller, who may add the node elsewhere or let it be destroyed; a node
  // that is not a child here gives null.
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  if (out->align_ != Align::None) Realign();
  return out;
}

void Node::ClearChildren() {
  if (children_.empty()) return;
  WillChange();
  for (auto& c : children_) c->DetachFromScene();
  // Destroy outside the vector: a destructor must not see a half-cleared list.
  auto doomed = std::move(children_);
  children_.clear();
  doomed.clear();
}

void Node::BringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  if (it == siblings.end() || it + 1 == siblings.end()) return;
  WillChange();
  // The end of children_ is the front. Rotating keeps the order of the others: moving B in A, B,
  // C, D gives A, C, D, B. The same order decides how aligned edges stack at the next Realign().
  std::rotate(it, it + 1, siblings.end());
}

void Node::SendToBack() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  if (it == siblings.end() || it == siblings.begin()) return;
  WillChange();
  // The mirror case: moving C in A, B, C gives C, A, B.
  std::rotate(siblings.begin(), it, it + 1);
}

bool Node::IsAncestorOf(const Node& other) const {
  // The walk starts at the parent, so a node is not its own ancestor.
  for (const Node* p = other.parent_; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

void Node::SetFloat(float& field, float value) {
  if (field == value) return;
  WillChange();
  field = value;
}

void Node::SetX(float v) { SetFloat(x_, v); }
void Node::SetY(float v) { SetFloat(y_, v); }
void Node::SetZ(float v) { SetFloat(z_, v); }

void Node::SetPosition(float x, float y) {
  SetX(x);
  SetY(y);
}

void Node::SetSize(float w, float h) {
  // Negative sizes become zero before the comparison, so repeating one does not count as a change.
  w = std::max(w, 0.0f);
  h = std::max(h, 0.0f);
  if (w == width_ && h == height_) return;
  WillChange();
  width_ = w;
  height_ = h;
  // Both fields are stored before anything reacts. The node's own children are laid out first,
  // then the parent, whose other aligned children may have to move.
  OnResized();
  Realign();
  ParentLayoutChanged();
}

float Node::Left() const {
  if (position_mode_ == PositionMode::TopLeft) return x_;
  // In the centred modes x_ is the distance from the parent's centre to this node's centre: a
  // 50-wide node with x_ 0 in a 200-wide parent has its left edge at 0 - 25 + 100 = 75. Directly
  // under the root there is no parent half, so x_ is the centre's own coordinate.
  const float parent_half = (parent_ && !parent_->is_root_) ? parent_->width_ / 2 : 0;
  return x_ - width_ / 2 + parent_half;
}

float Node::Top() const {
  if (position_mode_ == PositionMode::TopLeft) return y_;
  const float parent_half = (parent_ && !parent_->is_root_) ? parent_->height_ / 2 : 0;
  return y_ - height_ / 2 + parent_half;
}

void Node::SetLeftTop(float left, float top) {
  if (position_mode_ == PositionMode::TopLeft) {
    SetPosition(left, top);
    return;
  }
  const bool centred_on_parent = parent_ && !parent_->is_root_;
  const float half_w = centred_on_parent ? parent_->width_ / 2 : 0;
  const float half_h = centred_on_parent ? parent_->height_ / 2 : 0;
  // Solves Left() and Top() for the stored position: left 75 in the example there gives 75 + 25 -
  // 100 = 0.
  SetPosition(left + width_ / 2 - half_w, top + height_ / 2 - half_h);
}

void Node::SetBounds(float left, float top, float width, float height) {
  // Size first, because SetLeftTop() uses the width and height to place a centred node.
  SetSize(width, height);
  SetLeftTop(left, top);
}

void Node::SetScale(float sx, float sy) {
  SetFloat(scale_x_, sx);
  SetFloat(scale_y_, sy);
}

void Node::SetRotateAngle(float degrees) { SetFloat(rotate_angle_, degrees); }

void Node::SetOpacity(float v) { SetFloat(opacity_, std::clamp(v, 0.0f, 1.0f)); }

void Node::SetVisible(bool v) {
  if (visible_ == v) return;
  WillChange();
  visible_ = v;
  if (!v && scene_) scene_->ForgetInputState(*this);  // a hidden node takes no input
}

void Node::SetClipChildren(bool v) {
  if (clip_children_ == v) return;
  WillChange();
  clip_children_ = v;
}

void Node::SetEnabled(bool v) {
  if (enabled_ == v) return;
  WillChange();
  enabled_ = v;
}

void Node::SetPadding(const Thickness& t) {
  if (padding_ == t) return;
  WillChange();
  padding_ = t;
  // Padding changes the content area without changing the size, so subclasses are told as if the
  // node had been resized.
  OnResized();
  Realign();
}

void Node::SetMargins(const Thickness& t) {
  if (margins_ == t) return;
  WillChange();
  margins_ = t;
  ParentLayoutChanged();
}

void Node::SetAlign(Align a) {
  if (align_ == a) return;
  align_ = a;
  ParentLayoutChanged();
}

void Node::ParentLayoutChanged() {
  // The parent's layout depends on this node only if it is aligned, so moving or resizing free
  // nodes costs no layout pass.
  if (align_ != Align::None && parent_) parent_->Realign();
}

RectF Node::ContentRect() const {
  RectF r{padding_.left, padding_.top, width_ - padding_.right, height_ - padding_.bottom};
  // Padding wider than the node gives a zero-width area at the left padding instead of a reversed
  // rectangle.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Node::Realign() {
  // Placing an aligned child calls SetSize(), which asks this parent to realign again; the flag
  // stops that recursion.
  if (realigning_) return;
  realigning_ = true;
  DoRealign();
  realigning_ = false;
}

void Node::DoRealign() {
  // area is what remains. Each edge child takes a strip from it, so of two Top children the
  // earlier one sits higher.
  RectF area = ContentRect();
  auto place = [](Node& c, float l, float t, float w, float h) {
    c.SetBounds(l + c.margins_.left, t + c.margins_.top,
                std::max(0.0f, w - c.margins_.left - c.margins_.right),
                std::max(0.0f, h - c.margins_.top - c.margins_.bottom));
  };
  // Margins are added here and taken off again in place(), so a child keeps its own size across
  // its strip: height 20 with margins 2 and 3 takes 25, and 25 - 2 - 3 is 20.
  auto outer_w = [](const Node& c) { return c.width_ + c.margins_.left + c.margins_.right; };
  auto outer_h = [](const Node& c) { return c.height_ + c.margins_.top + c.margins_.bottom; };
  // Edges first, in child order, then what fills or centres in the remainder.
  for (auto& cp : children_) {
    Node& c = *cp;
    switch (c.align_) {
      case Align::Top: {
        const float h = outer_h(c);
        place(c, area.left, area.top, area.Width(), h);
        area.top += h;
        break;
      }
      case Align::Bottom: {
        const float h = outer_h(c);
        place(c, area.left, area.bottom - h, area.Width(), h);
        area.bottom -= h;
        break;
      }
      default: break;
    }
  }
  // Left and Right wait until every Top and Bottom strip is taken, whatever the child order. In a
  // 100-high area with strips of 20 and 10 they are 70 high.
  for (auto& cp : children_) {
    Node& c = *cp;
    switch (c.align_) {
      case Align::Left: {
        const float w = outer_w(c);
        place(c, area.left, area.top, w, area.Height());
        area.left += w;
        break;
      }
      case Align::Right: {
        const float w = outer_w(c);
        place(c, area.right - w, area.top, w, area.Height());
        area.right -= w;
        break;
      }
      default: break;
    }
  }
  // This pass no longer shrinks area, so several Client children each fill the same remainder and
  // overlap.
  for (auto& cp : children_) {
    Node& c = *cp;
    const float free_w = area.Width() - c.margins_.left - c.margins_.right;
    const float free_h = area.Height() - c.margins_.top - c.margins_.bottom;
    switch (c.align_) {
      case Align::Client: place(c, area.left, area.top, area.Width(), area.Height()); break;
      case Align::Center:
        c.SetLeftTop(area.left + c.margins_.left + (free_w - c.width_) / 2,
                     area.top + c.margins_.top + (free_h - c.height_) / 2);
        break;
      case Align::HorzCenter:
        // HorzCenter keeps the width and fills the height, while VertCenter does the opposite. The
        // size is set before the position, which may be derived from it.
        c.SetSize(c.width_, std::max(0.0f, free_h));
        c.SetLeftTop(area.left + c.margins_.left + (free_w - c.width_) / 2, area.top + c.margins_.top);
        break;
      case Align::VertCenter:
        c.SetSize(std::max(0.0f, free_w), c.height_);
        c.SetLeftTop(area.left + c.margins_.left, area.top + c.margins_.top + (free_h - c.height_) / 2);
        break;
      default: break;
    }
  }
}

Affine Node::LocalTransform() const {
  const float cx = width_ / 2;
  const float cy = height_ / 2;
  Affine m = Affine::Translate(Left() + cx, Top() + cy);
  if (rotate_angle_ != 0) m = m * Affine::RotateDegrees(rotate_angle_);
  if (scale_x_ != 1 || scale_y_ != 1) m = m * Affine::Scale(scale_x_, scale_y_);
  // The rightmost factor acts first: the node's centre moves to the origin, then scale, rotation
  // and placement follow. Scaling and turning therefore happen about the centre: a 100-wide node
  // at left 0 with scale 2 spans -50 to 150.
  return m * Affine::Translate(-cx, -cy);
}

Affine Node::WorldTransform() const {
  return parent_ ? parent_->WorldTransform() * LocalTransform() : LocalTransform();
}

float Node::AccumulatedZ() const { return z_ + (parent_ ? parent_->AccumulatedZ() : 0); }

Affine Node::ScreenTransform() const {
  const Affine world = WorldTransform();
  // Depth is applied once, from the summed z, about the scene's centre. Applying it at each level
  // would multiply the scales of all the ancestors.
  const float k = Scene::DepthScale(AccumulatedZ());
  if (k == 1 || !scene_) return world;
  const PointF c = scene_->Centre();
  return Affine::ScaleAbout(k, c.x, c.y) * world;
}

float Node::AbsoluteOpacity() const { return opacity_ * (parent_ ? parent_->AbsoluteOpacity() : 1); }

bool Node::IsShowing() const {
  // A node outside a scene is not showing even if its visible flags are set. Opacity is not
  // considered here.
  if (!scene_) return false;
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

RectF Node::ScreenBounds() const {
  if (!IsShowing()) return {};
  Affine parent_world;
  float parent_z = 0;
  RectF clip = kUnclipped;
  if (parent_) {
    parent_world = parent_->WorldTransform();
    parent_z = parent_->AccumulatedZ();
    // Starts at the parent because a node's own clip flag limits its children, not itself. Each
    // clipping ancestor narrows the area in screen coordinates.
    for (const Node* a = parent_; a; a = a->parent_) {
      if (a->clip_children_) clip = Intersect(clip, a->ScreenTransform().MapRect(a->LocalRect()));
    }
  }
  return SubtreeBounds(parent_world, parent_z, clip);
}

RectF Node::SubtreeBounds(const Affine& parent_world, float parent_z, const RectF& clip) const {
  // Hiding, zero opacity or an empty clip removes the whole branch, so the children need not be
  // visited.
  if (!visible_ || opacity_ <= 0 || clip.IsEmpty()) return {};
  const Affine world = parent_world * LocalTransform();
  const float z = parent_z + z_;
  const float k = Scene::DepthScale(z);
  if (k <= 0) return {};
  // Gives the same result as ScreenTransform(), but the world matrix and z come down as arguments,
  // which spares each node a walk to the root.
  Affine screen = world;
  if (k != 1 && scene_) {
    const PointF c = scene_->Centre();
    screen = Affine::ScaleAbout(k, c.x, c.y) * world;
  }
  // The node's own drawing is cut only by clip; its clip_children_ flag narrows what the
  // descendants get.
  RectF r = Intersect(screen.MapRect(LocalVisualBounds()), clip);
  RectF child_clip = clip;
  if (clip_children_) child_clip = Intersect(clip, screen.MapRect(LocalRect()));
  // world is passed on without the depth scale, since each child applies its own from its total z.
  // Empty results drop out in Union().
  for (const auto& c : children_) r = Union(r, c->SubtreeBounds(world, z, child_clip));
  return r;
}

std::optional<PointF> Node::ScreenToLocal(PointF p) const {
  const auto inv = ScreenTransform().Inverse();
  // A node scaled to zero covers no area, so no screen point maps back into it.
  if (!inv) return std::nullopt;
  return inv->Apply(p);
}

void Node::WillChange() {
  if (scene_) scene_->NoteChange(*this);
}

// For changes of appearance that no setter here covers, such as the list's new highlight position.
void Node::Repaint() { WillChange(); }

bool Node::IsFocused() const { return scene_ && scene_->Focused() == this; }

void Node::AttachTo(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->AttachTo(scene);
  // Runs after the children are attached, so an override finds the whole branch in the scene.
  OnAttached();
}

void Node::DetachFromScene() {
  for (auto& c : children_) c->DetachFromScene();
  if (!scene_) return;
  // Off the scene's lists entirely: a finished fire-and-forget one may be
  // waiting there to be discarded, and it dies with this node.
  for (auto& a : animations_) {
    scene_->ForgetAnimation(*a);
    // The animations stay owned by the node but stopped, so adding the node to a scene again does
    // not resume them here.
    a->running_ = false;
  }
  // Must come before scene_ is cleared. The early return above makes a second detach harmless, and
  // the destructor then reports nothing twice.
  scene_->NoteDetached(*this);
  scene_ = nullptr;
}

Animation& Node::AddAnimation(std::unique_ptr<Animation> animation) {
  animation->target_ = this;
  animations_.push_back(std::move(animation));
  // The vector holds pointers, so this reference stays valid when more animations are added.
  // Nothing is started here.
  return *animations_.back();
}

FloatAnimation& Node::AddFloatAnimation(std::wstring property_name) {
  return static_cast<FloatAnimation&>(AddAnimation(std::make_unique<FloatAnimation>(std::move(property_name))));
}

void Node::RemoveAnimation(Animation& animation) {
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const auto& a) { return a.get() == &animation; });
  if (it == animations_.end()) return;
  // Taken out of the list first and destroyed on return, so the animation's destructor runs when
  // animations_ no longer contains it.
  auto doomed = std::move(*it);
  animations_.erase(it);
}

FloatAnimation& Node::AnimateFloat(std::wstring_view property_name, float stop, double duration_s,
                                   AnimationType type, Interpolation interpolation, double delay_s) {
  // Two fire-and-forget animations on one property would fight over it.
  for (std::size_t i = 0; i < animations_.size();) {
    Animation& a = *animations_[i];
    if (a.temporary_ && EqualsNoCase(a.PropertyName(), property_name)) {
      // Erasing shifts the next animation into slot i, so the index stays. Permanent animations on
      // the same property are left alone.
      animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  FloatAnimation& anim = AddFloatAnimation(std::wstring(property_name));
  anim.temporary_ = true;
  anim.start_from_current = true;
  anim.stop_value = stop;
  anim.duration = duration_s;
  anim.delay = delay_s;
  anim.type = type;
  anim.interpolation = interpolation;
  // Started only once the timing and target values are set. A later call for the same property
  // destroys this animation, so the returned reference must not be kept past it.
  anim.Start();
  return anim;
}

// The default events only forward to the handler, if one is set, and pass the node so that shared
// handlers can tell which one it was. An override that skips the base call silences the owner's
// handler.
void Node::OnPointerDown(PointerEvent& e) { if (on.pointer_down) on.pointer_down(*this, e); }
void Node::OnPointerMove(PointerEvent& e) { if (on.pointer_move) on.pointer_move(*this, e); }
void Node::OnPointerUp(PointerEvent& e) { if (on.pointer_up) on.pointer_up(*this, e); }
void Node::OnDoubleClick(PointerEvent& e) { if (on.double_click) on.double_click(*this, e); }
void Node::OnWheel(PointerEvent& e) { if (on.wheel) on.wheel(*this, e); }
void Node::OnPointerEnter() { if (on.pointer_enter) on.pointer_enter(*this); }
void Node::OnPointerLeave() { if (on.pointer_leave) on.pointer_leave(*this); }
void Node::OnKeyDown(KeyEvent& e) { if (on.key_down) on.key_down(*this, e); }
void Node::OnCharacter(KeyEvent& e) { if (on.character) on.character(*this, e); }
void Node::OnDragOver(DragEvent& e) { if (on.drag_over) on.drag_over(*this, e); }
void Node::OnDrop(DragEvent& e) { if (on.drop) on.drop(*this, e); }
void Node::OnGotFocus() { if (on.got_focus) on.got_focus(*this); }
void Node::OnLostFocus() { if (on.lost_focus) on.lost_focus(*this); }
void Node::OnCaptureLost() { if (on.capture_lost) on.capture_lost(*this); }

}  // namespace nimbril::scene
