/*
 * Gathers what changed between frames and hands it out as damage. A change records the node's old
 * bounds at once and queues the node; Advance drops discarded animations, ticks the running ones,
 * then has the new bounds added and the rectangles merged. During an update, frame requests are
 * held back and damage piles up. Nodes and animations are held as raw pointers, so a dying one
 * must be reported before its pointer is used again.
 */
#include "toolkit/scene/scene.h"

#include <algorithm>

#include "toolkit/scene/animation.h"

namespace nimbril::scene {
namespace {

// Beyond this many separate rectangles, or this share of the frame, one full
// repaint is cheaper than walking the tree once per rectangle.
constexpr std::size_t kMaxDamageRects = 12;
constexpr double kFullFrameShare = 0.5;

// While Advance is ticking, a slot is nulled rather than erased: the loop goes by index, and
// erasing would shift the next animation into the current slot and skip its tick.
void EraseValue(std::vector<Animation*>& list, Animation* a, bool null_instead) {
  auto it = std::find(list.begin(), list.end(), a);
  if (it == list.end()) return;
  if (null_instead) {
    *it = nullptr;
  } else {
    list.erase(it);
  }
}

}  // namespace

Scene::Scene(const Clock& clock, SceneHost* host) : clock_(clock), host_(host), root_(std::make_unique<Node>()) {
  root_->is_root_ = true;
  root_->SetName(L"Root");
  root_->AttachTo(this);
}

Scene::~Scene() {
  // Nodes ask the scene for bookkeeping while they die: keep it valid until then.
  root_.reset();
}

void Scene::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  root_->SetSize(static_cast<float>(width), static_cast<float>(height));
  InvalidateAll();
}

// Depth 0 gives 1, depth 1000 gives 1000 / 2000 = 0.5 and depth -500 gives 2. From -999 down the
// result is 0, on which drawing and hit testing leave the node out.
float Scene::DepthScale(float z) {
  const float denominator = kCameraDistancePx + z;
  if (denominator <= 1) return 0;  // at or behind the viewer
  return kCameraDistancePx / denominator;
}

void Scene::SetAnimationDurationScale(double scale) { duration_scale_ = std::max(0.0, scale); }

void Scene::SetRealTime(bool on) {
  if (real_time_ == on) return;
  real_time_ = on;
  InvalidateAll();
}

void Scene::BeginUpdate() { ++update_depth_; }

// An unmatched call is ignored. Requests made during the update were dropped by RequestFrame, so
// the outermost call makes one if damage or changed nodes are waiting.
void Scene::EndUpdate() {
  if (update_depth_ == 0) return;
  if (--update_depth_ == 0 && (full_damage_ || !damage_.empty() || !pending_.empty())) RequestFrame();
}

void Scene::InvalidateAll() {
  full_damage_ = true;
  RequestFrame();
}

void Scene::RequestFrame() {
  if (host_ && update_depth_ == 0) host_->RequestFrame();
}

void Scene::AddDamage(const RectF& screen_rect) {
  if (full_damage_) return;
  // One pixel of slack covers anti-aliased edges and bilinear spill.
  const IntRect r = Intersect(CoveringPixels(screen_rect, 1), IntRect{0, 0, width_, height_});
  if (r.Empty()) return;
  damage_.push_back(r);
}

// Has to run before the change is applied, while ScreenBounds still gives the area last drawn.
// Further changes before the next frame add no damage, since the places in between were not on
// screen.
void Scene::NoteChange(Node& node) {
  if (!node.damage_pending_) {
    AddDamage(node.ScreenBounds());
    node.damage_pending_ = true;
    pending_.push_back(&node);
  }
  RequestFrame();
}

void Scene::NoteDetached(Node& node) {
  if (node.damage_pending_) {
    node.damage_pending_ = false;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &node), pending_.end());
  }
  ForgetInputState(node);
}

void Scene::ForgetInputState(Node& node) {
  auto inside = [&](Node* n) { return n && (n == &node || node.IsAncestorOf(*n)); };
  if (inside(captured_)) {
    captured_->pressed_ = false;
    captured_ = nullptr;
    if (host_) host_->SetPointerCapture(false);
  }
  if (inside(hovered_)) {
    hovered_->hovered_ = false;
    hovered_ = nullptr;
  }
  if (inside(focused_)) focused_ = nullptr;
}

void Scene::RegisterRunning(Animation& animation) {
  if (std::find(running_.begin(), running_.end(), &animation) == running_.end()) running_.push_back(&animation);
  RequestFrame();
}

void Scene::UnregisterRunning(Animation& animation) { EraseValue(running_, &animation, ticking_); }

void Scene::ForgetAnimation(Animation& animation) {
  EraseValue(running_, &animation, ticking_);
  EraseValue(discard_, &animation, false);
}

void Scene::DiscardLater(Animation& animation) {
  if (std::find(discard_.begin(), discard_.end(), &animation) == discard_.end()) discard_.push_back(&animation);
}

bool Scene::HasRunningAnimations() const {
  return std::any_of(running_.begin(), running_.end(), [](Animation* a) { return a != nullptr; });
}

FrameDamage Scene::Advance(double now) {
  // The list is taken out first, so animations queued or forgotten during the removals change
  // discard_ and not the vector being walked.
  auto finished = std::move(discard_);
  discard_.clear();
  for (Animation* a : finished) {
    if (Node* target = a->Target()) target->RemoveAnimation(*a);
  }

  ticking_ = true;
  // Size and slot are read anew each round: a tick may null a slot, or register an animation,
  // which is appended and ticked in this same pass.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    if (Animation* a = running_[i]) a->Tick(now);
  }
  ticking_ = false;
  running_.erase(std::remove(running_.begin(), running_.end(), nullptr), running_.end());

  if (update_depth_ > 0) return {};
  FrameDamage damage = TakeDamage();
  if (HasRunningAnimations() && host_) host_->RequestFrame();
  return damage;
}

FrameDamage Scene::TakeDamage() {
  for (Node* n : pending_) {
    n->damage_pending_ = false;
    AddDamage(n->ScreenBounds());
  }
  pending_.clear();

  FrameDamage out;
  if (real_time_ || full_damage_) {
    out.full = width_ > 0 && height_ > 0;
  } else {
    // Merge rectangles that overlap, or lie so close that one walk of the tree
    // over their union is cheaper than two.
    std::vector<IntRect> rects = std::move(damage_);
    // A union can reach a rectangle that neither part touched, so the search starts over after
    // each merge. It ends because a merge removes one rectangle.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
          const IntRect u = Union(rects[i], rects[j]);
          // Two 10 x 10 squares 10 pixels apart have a union of 300, just within 1.5 * 200, and
          // are merged; 11 apart gives 310 and they stay separate.
          const bool close = static_cast<double>(u.Area()) <= 1.5 * static_cast<double>(rects[i].Area() + rects[j].Area());
          if (close || !Intersect(rects[i], rects[j]).Empty()) {
            rects[i] = u;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
            break;
          }
        }
      }
    }
    long long area = 0;
    for (const IntRect& r : rects) area += r.Area();
    const long long frame = 1LL * width_ * height_;
    // On a 1000 x 800 frame, more than 400000 damaged pixels or a 13th rectangle turns into a full
    // repaint.
    if (rects.size() > kMaxDamageRects || static_cast<double>(area) > kFullFrameShare * static_cast<double>(frame)) {
      out.full = frame > 0;
    } else {
      out.rects = std::move(rects);
    }
  }
  damage_.clear();
  full_damage_ = false;
  return out;
}

void Scene::WaitFor(Animation& animation) {
  if (!host_ || !animation.IsRunning()) return;
  Animation* watched = &animation;
  // Compares addresses only: the animation may be discarded while we wait.
  host_->RunMessagesUntil([this, watched] {
    return std::find(running_.begin(), running_.end(), watched) == running_.end();
  });
}

}  // namespace nimbril::scene
