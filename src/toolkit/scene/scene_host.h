#pragma once
// What the scene needs from the window that shows it. The Win32 host implements
// it; tests use a recording stand-in.
//
// The host's side of the bargain: it owns a Scene (with its GlyphSource and
// PictureLoader) and a SceneCompositor; when asked for a frame it calls
// SceneCompositor::RenderFrame(now) from its frame clock and presents the
// returned rectangles of the back buffer; it forwards mouse, wheel, key,
// character and drag messages to the Scene's input entry points in client
// pixels, and calls Scene::CaptureLost when the system takes the capture away.
#include <functional>

#include "toolkit/scene/events.h"

namespace nimbril::scene {

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  // Something changed or an animation runs: call RenderFrame soon.
  virtual void RequestFrame() = 0;
  // Route all pointer input to this window until released.
  virtual void SetPointerCapture(bool captured) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // Keyboard focus for the window, when a node takes the focus.
  virtual void TakeKeyboardFocus() {}
  // Runs the message loop until `done` returns true (the waiting forms).
  virtual void RunMessagesUntil(const std::function<bool()>& done) = 0;
};

}  // namespace nimbril::scene
