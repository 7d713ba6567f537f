#pragma once
// The drag window of the launcher, TfrmDragIcon, and the pointer as Windows gives
// them: the picture shows topmost under the pointer and follows it without a
// redraw; the pointer is where the launcher's window last saw it, in its client
// coordinates undone of the scene root's scale (window mode draws the launcher at
// half size). Also frees the drag window on the way out.
#include <windows.h>

#include "activation/drag_window_release.h"
#include "dialogs/drag_icon_form_win.h"
#include "view/drag_icon_host.h"

namespace nimbril {

namespace scene {
class Node;
}

class WinDragIconHost final : public DragIconHost, public DragWindowRelease {
 public:
  WinDragIconHost(HWND launcher, dialogs::DragIconWindow& window, scene::Node& root)
      : launcher_(launcher), window_(window), root_(root) {}

  [[nodiscard]] bool ShowDragIcon(raster::SharedBitmap picture, int size, float opacity) override;
  void FollowPointer() override;
  void HideDragIcon() override;
  bool DragIconVisible() const override;
  scene::PointF PointerInWindow() const override;
  scene::PointF DragIconCentre() const override;

  // DragWindowRelease.
  void FreeDragWindow() override;

 private:
  POINT CursorPoint() const;
  scene::PointF ScreenToWindow(POINT screen) const;

  HWND launcher_;
  dialogs::DragIconWindow& window_;
  scene::Node& root_;
};

}  // namespace nimbril
