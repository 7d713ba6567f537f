#pragma once
// TfrmDragIcon: the translucent window that carries an icon's picture under the
// pointer while the icon is dragged. Per-pixel alpha, click-through (every press
// and move goes to the window beneath), no task-bar button, topmost when shown.
// DragIconWindow keeps the launcher's one instance and makes it again when it
// went missing.
#include <windows.h>

#include <memory>

#include "toolkit/host/scene_window_win.h"
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/image_node.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kDragIconClass[] = L"TfrmDragIcon";
inline constexpr int kDragIconWidth = 116;
inline constexpr int kDragIconHeight = 107;
inline constexpr float kDragIconSceneOpacity = 0.8f;

class TfrmDragIcon {
 public:
  TfrmDragIcon() = default;
  TfrmDragIcon(const TfrmDragIcon&) = delete;
  TfrmDragIcon& operator=(const TfrmDragIcon&) = delete;

  // Makes the hidden window; false when the system refused.
  [[nodiscard]] bool Create();
  HWND hwnd() const { return window_.hwnd(); }
  bool Exists() const { return hwnd() && IsWindow(hwnd()); }

  host::WindowSceneHost& KestrixMain1() { return window_.Host(); }
  scene::Node& Root1() { return *root_; }
  scene::ImageNode& imgIcon() { return *image_; }

  // The launcher form that started the drag; it owns the window, which so stays above it.
  void SetLauncherForm(HWND launcher);
  HWND LauncherForm() const { return launcher_; }

  float SceneOpacity() const;
  void SetSceneOpacity(float opacity);
  void SetPicture(raster::SharedBitmap picture);

  // Shows the window above all others, without taking the focus, as a square of
  // `size` pixels centred on the screen point.
  void ShowAt(POINT centre, int size);
  // Keeps the size; the centre follows the pointer.
  void MoveTo(POINT centre);
  void Hide();
  bool Visible() const { return hwnd() && IsWindowVisible(hwnd()); }

 private:
  void FormCreate();
  void FormShow();

  host::SceneWindow window_;
  scene::Node* root_ = nullptr;
  scene::ImageNode* image_ = nullptr;
  HWND launcher_ = nullptr;
  int size_ = kDragIconWidth;
};

// The launcher's drag window: made with the launcher, again when it is missing.
class DragIconWindow {
 public:
  DragIconWindow() = default;
  DragIconWindow(const DragIconWindow&) = delete;
  DragIconWindow& operator=(const DragIconWindow&) = delete;

  // The window, made (again) when there is none; null when it cannot be made.
  TfrmDragIcon* Get();
  // The window as it is, without making one.
  TfrmDragIcon* Current() const { return form_ && form_->Exists() ? form_.get() : nullptr; }
  // Destroys the window (on the way out); the next Get makes a new one.
  void Free() { form_.reset(); }

 private:
  std::unique_ptr<TfrmDragIcon> form_;
};

}  // namespace nimbril::dialogs
