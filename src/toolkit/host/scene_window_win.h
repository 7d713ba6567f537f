#pragma once
// A top-level window that shows a scene: it creates the window, binds a
// WindowSceneHost to it and passes it every message. Dialogs, the drag window and
// the tests use it; a form with a window of its own binds WindowSceneHost itself.
#include <windows.h>

#include <functional>
#include <string>

#include "base/handles_win.h"
#include "toolkit/host/window_scene_host_win.h"

namespace nimbril::host {

inline constexpr wchar_t kSceneWindowClass[] = L"NimbrilSceneWindow";

struct SceneWindowOptions {
  // Forms carry their own names ("TfrmDragIcon"), so other programs and the
  // launcher find them by class.
  std::wstring class_name = kSceneWindowClass;
  std::wstring title;
  DWORD style = WS_POPUP;
  DWORD ex_style = 0;
  int left = 0;
  int top = 0;
  int width = 640;  // client size
  int height = 480;
  HWND owner = nullptr;
  bool accept_drops = false;
  bool per_pixel_alpha = false;
  raster::Argb fill = 0xFF303030u;
};

class SceneWindow {
 public:
  SceneWindow() = default;
  ~SceneWindow();
  SceneWindow(const SceneWindow&) = delete;
  SceneWindow& operator=(const SceneWindow&) = delete;

  // Creates the (hidden) window; false when the system refused.
  bool Create(const SceneWindowOptions& options);
  void Destroy();
  HWND hwnd() const { return window_.get(); }
  WindowSceneHost& Host() { return host_; }
  scene::Scene& GetScene() { return host_.GetScene(); }

  // Messages before the scene sees them (a form that previews its keys); return
  // true with *result set to answer them.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> on_message_before_scene;
  // Messages the scene does not take, before the default handling; return true
  // with *result set to answer them.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> on_message;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  WindowSceneHost host_;  // declared first: destroyed after the window
  UniqueWindow window_;
  bool per_pixel_alpha_ = false;
};

}  // namespace nimbril::host
