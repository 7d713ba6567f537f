// Pointer, keyboard and drag input: hit testing through the full transform
// chain, capture, hover tracking and dispatch to the nodes.
#include "toolkit/scene/scene.h"

namespace nimbril::scene {
namespace {

struct HitContext {
  PointF point;
  PointF centre;
};

Node* HitNode(const Node& node, const HitContext& ctx, const Affine& parent_world, float parent_z) {
  if (!node.Visible() || !node.Enabled()) return nullptr;
  const Affine world = parent_world * node.LocalTransform();
  const float z = parent_z + node.Z();
  const float k = Scene::DepthScale(z);
  if (k <= 0) return nullptr;
  const Affine screen = Affine::ScaleAbout(k, ctx.centre.x, ctx.centre.y) * world;
  const auto inverse = screen.Inverse();
  if (!inverse) return nullptr;
  const PointF local = inverse->Apply(ctx.point);
  const bool inside = node.LocalRect().Contains(local);
  if (!node.ClipChildren() || inside) {
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (Node* hit = HitNode(**it, ctx, world, z)) return hit;
    }
  }
  if (node.HitTest() && node.ContainsLocal(local)) return const_cast<Node*>(&node);
  return nullptr;
}

Cursor EffectiveCursor(const Node* n) {
  for (; n; n = n->Parent()) {
    if (n->GetCursor() != Cursor::Default) return n->GetCursor();
  }
  return Cursor::Default;
}

}  // namespace

Node* Scene::HitTest(PointF p) const { return HitNode(*root_, {p, Centre()}, Affine{}, 0); }

PointerEvent Scene::MakePointerEvent(Node& target, PointF p, PointerButton button, KeyModifiers mods) const {
  PointerEvent e;
  e.scene = p;
  e.local = target.ScreenToLocal(p).value_or(PointF{});
  e.button = button;
  e.modifiers = mods;
  return e;
}

Node* Scene::PointerTarget(PointF p) const { return captured_ ? captured_ : HitTest(p); }

void Scene::SetHovered(Node* node) {
  if (node == hovered_) return;
  Node* old = hovered_;
  hovered_ = node;
  if (old) {
    old->hovered_ = false;
    old->OnPointerLeave();
  }
  // The leave handler may have changed the tree; only enter a node still hovered.
  if (node && hovered_ == node) {
    node->hovered_ = true;
    node->OnPointerEnter();
  }
  if (host_) host_->SetCursor(EffectiveCursor(hovered_));
}

void Scene::UpdateHover(PointF p, KeyModifiers) {
  last_pointer_ = p;
  Node* hit = HitTest(p);
  if (captured_) {
    // While captured only the capturing node can be hovered: that is how a
    // pressed button knows whether the pointer is still over it.
    const bool over = hit == captured_ || (hit && captured_->IsAncestorOf(*hit));
    SetHovered(over ? captured_ : nullptr);
    return;
  }
  SetHovered(hit);
}

void Scene::CapturePointer(Node* node) {
  if (captured_ == node) return;
  if (captured_) captured_->pressed_ = false;
  captured_ = node;
  if (host_) host_->SetPointerCapture(node != nullptr);
}

void Scene::PointerDown(PointF p, PointerButton button, KeyModifiers mods) {
  UpdateHover(p, mods);
  Node* target = PointerTarget(p);
  if (!target) return;
  if (!captured_) CapturePointer(target);
  if (button == PointerButton::Left) target->pressed_ = true;
  if (target->CanFocus()) SetFocus(target);
  if (captured_ != target) return;  // a focus handler removed it
  PointerEvent e = MakePointerEvent(*target, p, button, mods);
  target->OnPointerDown(e);
}

void Scene::PointerMove(PointF p, KeyModifiers mods) {
  UpdateHover(p, mods);
  Node* target = PointerTarget(p);
  if (!target) return;
  PointerEvent e = MakePointerEvent(*target, p, PointerButton::None, mods);
  target->OnPointerMove(e);
}

void Scene::PointerUp(PointF p, PointerButton button, KeyModifiers mods) {
  Node* target = PointerTarget(p);
  if (captured_) {
    captured_->pressed_ = false;
    captured_ = nullptr;
    if (host_) host_->SetPointerCapture(false);
  }
  if (target) {
    PointerEvent e = MakePointerEvent(*target, p, button, mods);
    target->OnPointerUp(e);
  }
  UpdateHover(p, mods);
}

void Scene::DoubleClick(PointF p, PointerButton button, KeyModifiers mods) {
  UpdateHover(p, mods);
  Node* target = PointerTarget(p);
  if (!target) return;
  PointerEvent e = MakePointerEvent(*target, p, button, mods);
  target->OnDoubleClick(e);
}

void Scene::Wheel(PointF p, int delta, KeyModifiers mods) {
  // The wheel goes to the node under the pointer, or up to the first ancestor
  // that has a wheel handler.
  for (Node* n = HitTest(p); n; n = n->Parent()) {
    if (!n->on.wheel) continue;
    PointerEvent e = MakePointerEvent(*n, p, PointerButton::None, mods);
    e.wheel_delta = delta;
    n->OnWheel(e);
    return;
  }
}

void Scene::PointerLeftWindow() {
  if (!captured_) SetHovered(nullptr);
}

void Scene::CaptureLost() {
  if (!captured_) return;
  Node* lost = captured_;
  lost->pressed_ = false;
  lost->Repaint();
  captured_ = nullptr;
  // No release follows: the node that held the pointer hears of it here, before
  // the hover goes (its handler may change the tree, hover is looked up anew).
  lost->OnCaptureLost();
  SetHovered(nullptr);
}

void Scene::SetFocus(Node* node) {
  if (node == focused_) return;
  Node* old = focused_;
  focused_ = node;
  if (old) {
    old->Repaint();
    old->OnLostFocus();
  }
  if (node && focused_ == node) {
    node->Repaint();
    node->OnGotFocus();
    if (host_) host_->TakeKeyboardFocus();
  }
}

void Scene::KeyDown(int key, KeyModifiers mods) {
  Node* target = focused_ ? focused_ : root_.get();
  KeyEvent e;
  e.key = key;
  e.modifiers = mods;
  target->OnKeyDown(e);
}

void Scene::Character(wchar_t ch, KeyModifiers mods) {
  Node* target = focused_ ? focused_ : root_.get();
  KeyEvent e;
  e.character = ch;
  e.modifiers = mods;
  target->OnCharacter(e);
}

bool Scene::DragOver(PointF p, KeyModifiers mods, const std::vector<std::wstring>& files,
                     const std::wstring& text) {
  // Drag events go to the first node up from the hit one that handles them, so
  // a layer that does not take clicks can still take drops.
  for (Node* n = HitTest(p); n; n = n->Parent()) {
    if (!n->on.drag_over) continue;
    DragEvent e{p, n->ScreenToLocal(p).value_or(PointF{}), mods, files, text, false};
    n->OnDragOver(e);
    return e.accept;
  }
  return false;
}

bool Scene::Drop(PointF p, KeyModifiers mods, const std::vector<std::wstring>& files, const std::wstring& text) {
  for (Node* n = HitTest(p); n; n = n->Parent()) {
    if (!n->on.drop) continue;
    DragEvent e{p, n->ScreenToLocal(p).value_or(PointF{}), mods, files, text, true};
    n->OnDrop(e);
    return e.accept;
  }
  return false;
}

}  // namespace nimbril::scene
