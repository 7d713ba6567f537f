#pragma once
// The scene host on a Win32 window: it owns a Scene with GDI text and WIC pictures,
// renders it into the back buffer when something changed, and presents it at the
// display's rate while animations run (frames come from a FrameClock thread, one
// posted message at a time). Mouse, wheel, keys, characters, the input method and
// shell drag and drop reach the scene through it.
//
// Binding it to a window of your own:
//   WindowSceneHost host;                    // a member of the form
//   host.Attach(hwnd, /*accept_drops=*/true);  // after CreateWindowEx (WM_CREATE is fine)
//   host.GetScene().Root().Add<...>(...);     // build the scene
//   // in the window procedure, before anything else:
//   LRESULT r; if (host.HandleMessage(msg, wp, lp, &r)) return r;
//   // and host.Detach() on WM_DESTROY.
// The class must be registered with CS_DBLCLKS for double-clicks. SceneWindow
// (scene_window_win.h) does all of this for a window it creates itself.
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>

#include "toolkit/host/drop_target_win.h"
#include "toolkit/host/frame_clock_win.h"
#include "toolkit/host/gdi_glyph_source_win.h"
#include "toolkit/host/presenter_win.h"
#include "toolkit/host/wic_picture_loader_win.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"

namespace nimbril::host {

class PerformanceClock final : public scene::Clock {
 public:
  double NowSeconds() const override { return PerformanceSeconds(); }
};

class WindowSceneHost final : public scene::SceneHost, private DropSink {
 public:
  WindowSceneHost();
  ~WindowSceneHost() override;
  WindowSceneHost(const WindowSceneHost&) = delete;
  WindowSceneHost& operator=(const WindowSceneHost&) = delete;

  // Sizes the scene to the client area and starts the frame clock. With
  // accept_drops, files and text dragged from the shell become drag events.
  [[nodiscard]] bool Attach(HWND window, bool accept_drops = false);
  void Detach();
  HWND Window() const { return window_; }

  // Handles the message when it is the scene's; *result is then the answer.
  // A key press counts only when the focused node took it, so that the window can
  // give the keys the scene left alone a meaning of its own.
  // Never throws: a failing handler gives up that one message.
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) noexcept;

  scene::Scene& GetScene() { return scene_; }
  const raster::Bitmap& BackBuffer() const { return compositor_.BackBuffer(); }
  GdiGlyphSource& Glyphs() { return glyphs_; }

  // Colour under the whole scene (straight ARGB; transparent for layered windows).
  void SetFillColor(raster::Argb color);
  // Real-time mode renders every frame whole, continuously, and counts the rate.
  void SetRealTime(bool on);
  // Frames presented during the last second.
  double FramesPerSecond() const;
  // The window shows the scene's own alpha (UpdateLayeredWindow).
  void SetPerPixelAlpha(bool on);
  // The whole window's opacity, 0..1 (a fade): layered constant alpha.
  void SetWindowOpacity(float opacity);
  float WindowOpacity() const { return window_opacity_; }
  // Stops presenting (the close animation owns the window's picture then).
  void SetPresentingSuspended(bool suspended) { suspended_ = suspended; }
  // Renders what changed and presents it now, outside the frame clock.
  void RenderNow();

  // Called with the time each presented frame took to render and present, in seconds.
  std::function<void(double render_s, double present_s)> on_frame_timing;

  // SceneHost
  void RequestFrame() override;
  void SetPointerCapture(bool captured) override;
  void SetCursor(scene::Cursor cursor) override;
  void TakeKeyboardFocus() override;
  void RunMessagesUntil(const std::function<bool()>& done) override;

 private:
  // DropSink
  bool OnDragOver(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) override;
  void OnDragLeave() override;
  bool OnDrop(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) override;

  bool Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  void OnFrame();
  void Present(const scene::FrameDamage& damage, double render_s);
  void OnPaint();
  void OnSize();
  bool OnMouseButton(UINT msg, WPARAM wp, LPARAM lp);
  void OnMouseMove(WPARAM wp, LPARAM lp);
  void OnWheel(WPARAM wp, LPARAM lp);
  bool OnKeyDown(WPARAM wp);
  bool OnClipboardKey(int key, const scene::KeyModifiers& mods);
  void PlaceComposition();
  void ApplyLayeredStyle();
  void NoteFramePresented(double at);

  PerformanceClock clock_;
  GdiGlyphSource glyphs_;
  WicPictureLoader pictures_;
  scene::Scene scene_;
  scene::SceneCompositor compositor_;
  Presenter presenter_;
  std::unique_ptr<FrameClock> frame_clock_;
  HWND window_ = nullptr;
  UINT frame_message_ = 0;
  ComPtr<DropTarget> drop_target_;
  bool ole_initialized_ = false;
  bool tracking_leave_ = false;
  bool releasing_capture_ = false;
  bool per_pixel_alpha_ = false;
  bool suspended_ = false;
  float window_opacity_ = 1;
  scene::Cursor cursor_ = scene::Cursor::Default;
  std::deque<double> frame_times_;
};

// Modifier keys now, and the buttons from a mouse message's wParam.
scene::KeyModifiers KeyboardModifiers();
scene::KeyModifiers MouseModifiers(WPARAM wp);
LPCWSTR SystemCursorFor(scene::Cursor cursor);

}  // namespace nimbril::host
