#pragma once
// What icon dragging asks of the window system: the small translucent window that
// carries the dragged icon's picture under the pointer, and the pointer itself.
// Points are window coordinates of the unscaled scene (the launcher window's
// client area, divided by the scene root's scale in window mode).
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/geometry.h"

namespace nimbril {

class DragIconHost {
 public:
  virtual ~DragIconHost() = default;
  // Shows the picture at the opacity as a square of `size` scene pixels centred on
  // the pointer, above every window; false when the window cannot be made.
  [[nodiscard]] virtual bool ShowDragIcon(raster::SharedBitmap picture, int size, float opacity) = 0;
  // Keeps the size; re-centres the window on the pointer (no redraw).
  virtual void FollowPointer() = 0;
  virtual void HideDragIcon() = 0;
  virtual bool DragIconVisible() const = 0;
  virtual scene::PointF PointerInWindow() const = 0;
  // The drag window's centre, in the same coordinates.
  virtual scene::PointF DragIconCentre() const = 0;

 protected:
  DragIconHost() = default;
  DragIconHost(const DragIconHost&) = default;
  DragIconHost& operator=(const DragIconHost&) = default;
};

}  // namespace nimbril
