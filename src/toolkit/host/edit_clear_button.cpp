/*
 * Draws a cross from two filled bars and calls on_click when the left button is released over it.
 * It knows nothing of the text: whoever creates it sets the callback and the colour and decides
 * when it is visible, since it starts hidden.
 */
#include "toolkit/host/edit_clear_button.h"

#include <cmath>

#include "toolkit/raster/path.h"
#include "toolkit/scene/draw_context.h"

namespace nimbril::host {

namespace {

constexpr float kCrossInsetPx = 4.5f;
constexpr float kStrokePx = 1.6f;
constexpr float kRestOpacity = 0.65f;

// A bar of the given width from a to b, as a fillable quadrilateral.
raster::Path Bar(raster::PointF a, raster::PointF b, float width) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  // The normal of the bar, half the width long. From (4.5, 4.5) to (11.5, 11.5) at width 1.6 it is
  // about (-0.57, 0.57). The ends must differ, or the length divided by is zero.
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  raster::Path path;
  path.MoveTo({a.x + nx, a.y + ny});
  path.LineTo({b.x + nx, b.y + ny});
  path.LineTo({b.x - nx, b.y - ny});
  path.LineTo({a.x - nx, a.y - ny});
  path.Close();
  return path;
}

}  // namespace

EditClearButton::EditClearButton() {
  SetName(L"clearbutton");
  SetSize(kSizePx, kSizePx);
  SetCursor(scene::Cursor::Arrow);
  SetVisible(false);
}

void EditClearButton::SetColor(raster::Argb color) {
  if (color == color_) return;
  WillChange();
  color_ = color;
}

void EditClearButton::Draw(scene::DrawContext& dc) const {
  const float lo = kCrossInsetPx, hi = kSizePx - kCrossInsetPx;
  const float opacity = dc.opacity * (IsHovered() ? 1.0f : kRestOpacity);
  raster::Path cross = Bar({lo, lo}, {hi, hi}, kStrokePx);
  cross.Append(Bar({hi, lo}, {lo, hi}, kStrokePx));
  dc.canvas.FillPath(cross, dc.transform, raster::Paint::Solid(color_), opacity);
}

void EditClearButton::OnPointerUp(scene::PointerEvent& e) {
  Node::OnPointerUp(e);
  // A press that is dragged off the button and released outside does not count as a click.
  if (e.button != scene::PointerButton::Left || !ContainsLocal(e.local)) return;
  if (on_click) on_click();
}

void EditClearButton::OnPointerEnter() {
  Node::OnPointerEnter();
  // Draw takes its opacity from the hover state, so entering and leaving both need a repaint.
  Repaint();
}

void EditClearButton::OnPointerLeave() {
  Node::OnPointerLeave();
  Repaint();
}

}  // namespace nimbril::host
