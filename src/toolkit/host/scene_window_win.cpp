/*
 * Creates a top-level window and routes its messages to the scene host. Create stores the object
 * in the window's user data and swaps in WindowProc, which finds the object again and passes
 * messages on to HandleMessage. Whichever side ends the window, WM_DESTROY detaches the host and
 * WM_NCDESTROY gives up the handle.
 */
#include "toolkit/host/scene_window_win.h"

#include "base/callback_guard.h"
#include "base/window_class_win.h"

namespace nimbril::host {

namespace {

// Registering an existing class again is answered as success, so every window
// simply asks for its class.
bool RegisterSceneWindowClass(const std::wstring& class_name) {
  if (class_name.empty()) return false;
  // The procedure is replaced per window once it is created.
  return RegisterWindowClass({class_name.c_str(), DefWindowProcW, CS_DBLCLKS, /*arrow_cursor=*/true});
}

}  // namespace

SceneWindow::~SceneWindow() { Destroy(); }

void SceneWindow::Destroy() {
  if (window_) window_.reset();  // WM_DESTROY detaches the host
  host_.Detach();
}

bool SceneWindow::Create(const SceneWindowOptions& options) {
  Destroy();
  if (!RegisterSceneWindowClass(options.class_name)) return false;
  per_pixel_alpha_ = options.per_pixel_alpha;
  // The options describe the client area. With left 100, width 640 and a frame of 8 pixels on each
  // side, 100..740 becomes 92..748, so the window is created 656 wide.
  RECT bounds{options.left, options.top, options.left + options.width, options.top + options.height};
  AdjustWindowRectEx(&bounds, options.style, FALSE, options.ex_style);
  HWND hwnd = CreateWindowExW(options.ex_style, options.class_name.c_str(), options.title.c_str(), options.style,
                              bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                              options.owner, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd) return false;
  window_.reset(hwnd);
  // The object goes in before the procedure, so WindowProc finds it from its first message on.
  // Messages sent during creation went to DefWindowProcW, and Attach reads the client size itself.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SceneWindow::WindowProc));
  host_.SetFillColor(options.fill);
  if (!host_.Attach(hwnd, options.accept_drops)) {
    window_.reset();
    return false;
  }
  host_.SetPerPixelAlpha(options.per_pixel_alpha);
  return true;
}

LRESULT CALLBACK SceneWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  auto* self = reinterpret_cast<SceneWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The window is already going, so the handle is released rather than destroyed a second time.
    self->window_.release();
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return GuardCallback([&] { return self->HandleMessage(hwnd, msg, wp, lp); },
                       static_cast<LRESULT>(0));
}

LRESULT SceneWindow::HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Detaching first makes the host refuse this and later messages, while the two callbacks still
  // see them.
  if (msg == WM_DESTROY) host_.Detach();
  LRESULT result = 0;
  if (on_message_before_scene && on_message_before_scene(msg, wp, lp, &result)) return result;
  if (host_.HandleMessage(msg, wp, lp, &result)) return result;
  if (on_message && on_message(msg, wp, lp, &result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace nimbril::host
