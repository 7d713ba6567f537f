#pragma once
// The scene: a root node the size of the client area, the running animations,
// the damaged area since the last frame, pointer capture, hover and focus.
#include <memory>
#include <vector>

#include "toolkit/scene/clock.h"
#include "toolkit/scene/geometry.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene_host.h"

namespace nimbril::scene {

class Animation;
class GlyphSource;
class PictureLoader;

// Distance of the viewer from the plane Z = 0: depth z draws at D / (D + z).
inline constexpr float kCameraDistancePx = 1000.0f;

struct FrameDamage {
  bool full = false;        // the whole frame
  std::vector<IntRect> rects;  // otherwise these, clipped to the frame, disjoint-ish
  bool Empty() const { return !full && rects.empty(); }
};

class Scene {
 public:
  Scene(const Clock& clock, SceneHost* host);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node& Root() { return *root_; }
  const Node& Root() const { return *root_; }
  const Clock& GetClock() const { return clock_; }
  double Now() const { return clock_.NowSeconds(); }
  SceneHost* Host() const { return host_; }

  // Client size; the root follows it.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  PointF Centre() const { return {width_ / 2.0f, height_ / 2.0f}; }
  // Screen scale of depth z about the scene centre (0 when behind the viewer).
  static float DepthScale(float z);

  // Text measuring and rasterising, provided by the host.
  void SetGlyphSource(GlyphSource* glyphs) { glyphs_ = glyphs; }
  GlyphSource* Glyphs() const { return glyphs_; }
  // Picture files for controls that name them, provided by the host.
  void SetPictureLoader(PictureLoader* loader) { pictures_ = loader; }
  PictureLoader* Pictures() const { return pictures_; }

  // Durations of all animations are multiplied by this (0 = jump to the end).
  void SetAnimationDurationScale(double scale);
  double AnimationDurationScale() const { return duration_scale_; }

  // Real-time mode repaints the whole frame every time.
  void SetRealTime(bool on);
  bool RealTime() const { return real_time_; }

  // Suspends repainting: changes made between these are drawn once, at the end.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return update_depth_ > 0; }

  // Advances animations to `now` and collects what must be repainted. Nothing
  // changed gives empty damage.
  FrameDamage Advance(double now);
  bool HasRunningAnimations() const;
  void InvalidateAll();

  // Input, in client pixels. The returned node is the one that got the event.
  Node* HitTest(PointF p) const;
  void PointerDown(PointF p, PointerButton button, KeyModifiers mods);
  void PointerMove(PointF p, KeyModifiers mods);
  void PointerUp(PointF p, PointerButton button, KeyModifiers mods);
  void DoubleClick(PointF p, PointerButton button, KeyModifiers mods);
  void Wheel(PointF p, int delta, KeyModifiers mods);
  void PointerLeftWindow();
  void CaptureLost();
  void KeyDown(int key, KeyModifiers mods);
  void Character(wchar_t ch, KeyModifiers mods);
  bool DragOver(PointF p, KeyModifiers mods, const std::vector<std::wstring>& files,
                const std::wstring& text = {});
  bool Drop(PointF p, KeyModifiers mods, const std::vector<std::wstring>& files, const std::wstring& text = {});

  // Where the pointer was at its last move, press or release over the scene.
  PointF LastPointer() const { return last_pointer_; }
  Node* Captured() const { return captured_; }
  Node* Hovered() const { return hovered_; }
  Node* Focused() const { return focused_; }
  void SetFocus(Node* node);
  // Holds the pointer for `node` (or releases with nullptr).
  void CapturePointer(Node* node);

  // Waits (running the host's message loop) until the animation finishes.
  void WaitFor(Animation& animation);

  // Internal, used by nodes and animations.
  void NoteChange(Node& node);
  void NoteDetached(Node& node);
  // Drops capture, hover and focus held by the node or inside it.
  void ForgetInputState(Node& node);
  void RegisterRunning(Animation& animation);
  void UnregisterRunning(Animation& animation);
  void ForgetAnimation(Animation& animation);
  void DiscardLater(Animation& animation);
  void AddDamage(const RectF& screen_rect);

 private:
  void RequestFrame();
  void UpdateHover(PointF p, KeyModifiers mods);
  void SetHovered(Node* node);
  Node* PointerTarget(PointF p) const;
  PointerEvent MakePointerEvent(Node& target, PointF p, PointerButton button, KeyModifiers mods) const;
  FrameDamage TakeDamage();

  const Clock& clock_;
  SceneHost* host_;
  GlyphSource* glyphs_ = nullptr;
  PictureLoader* pictures_ = nullptr;
  std::unique_ptr<Node> root_;
  int width_ = 0;
  int height_ = 0;
  double duration_scale_ = 1;
  bool real_time_ = false;
  int update_depth_ = 0;
  bool full_damage_ = false;
  std::vector<IntRect> damage_;
  std::vector<Node*> pending_;  // changed since the last frame: their new area is damaged too
  std::vector<Animation*> running_;
  std::vector<Animation*> discard_;  // finished fire-and-forget animations
  bool ticking_ = false;
  Node* captured_ = nullptr;
  Node* hovered_ = nullptr;
  Node* focused_ = nullptr;
  PointF last_pointer_{-1e9f, -1e9f};
};

// BeginUpdate for a scope: the changes made inside it are drawn once, at its end,
// however the scope is left.
class UpdateScope {
 public:
  explicit UpdateScope(Scene& scene) : scene_(scene) { scene_.BeginUpdate(); }
  ~UpdateScope() { scene_.EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  Scene& scene_;
};

}  // namespace nimbril::scene
