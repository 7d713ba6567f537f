#pragma once
// The close animation of the scene dialogs, as pure functions: where the pieces
// sit, how far the picture has collapsed at a moment, and the frame itself. The
// dialog's picture slides towards the close button by a growing distance, so its
// rim empties from the outside in, while the whole fades; then the remains fade out.
#include <cstdint>

#include "base/int_rect.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::dialogs {

inline constexpr int kCloseFadeDurationMs = 150;

// Everything in canvas coordinates except `canvas`, which is on the screen.
struct CloseAnimationLayout {
  IntRect canvas;         // union of the dialog and its close button
  int form_x = 0;         // the dialog's top-left corner
  int form_y = 0;
  int icon_x = 0;         // the close button's top-left corner
  int icon_y = 0;
  int centre_x = 0;       // the point everything collapses into
  int centre_y = 0;
  int radius_limit = 0;   // the largest shift, in pixels
};

// `form` is the dialog's screen rectangle; the close button picture of the given
// size (1 x 1 without one) sits at (icon_left, icon_top) inside the dialog.
CloseAnimationLayout LayOutCloseAnimation(const IntRect& form, int icon_left, int icon_top, int icon_width,
                                          int icon_height);

// Share of the collapse done, 0..1, when `remaining_ms` of it are left. A
// collapse without duration is done at once.
double CollapseProgress(double remaining_ms, double duration_ms);
// Pixels the picture has moved towards the centre: at least 1.
int CollapseRadius(int radius_limit, double progress);
// Window opacity in per cent while collapsing: 100 falling to 40 when fading.
int CollapseOpacityPercent(double progress, bool fade);
// Window opacity in per cent during the last fade, `remaining_ms` before its end:
// from 35 (or 100 without the fading collapse) down to 0.
int FadeOpacityPercent(double remaining_ms, bool fade);
// The layered window's constant alpha for an opacity in per cent.
std::uint8_t ConstantAlphaFor(int percent);

// The source of every frame: a transparent canvas-sized picture with the dialog's
// picture at its place, scaled to the dialog's size when it differs.
raster::Bitmap PrepareCloseSource(const raster::Bitmap& form_image, const IntRect& form,
                                  const CloseAnimationLayout& layout);

// One frame into `canvas` (the size of `source`, else it is made so): each source
// pixel moves towards the centre by `radius` along its ray, pixels closer than
// that vanish, a later column or row wins where two land on the same spot, and
// the close button picture is drawn on top.
void RenderCloseFrame(const raster::Bitmap& source, const raster::Bitmap& icon, const CloseAnimationLayout& layout,
                      int radius, raster::Bitmap& canvas);

// The canvas with only the close button over the untouched source: the first frame.
void RenderCloseStart(const raster::Bitmap& source, const raster::Bitmap& icon, const CloseAnimationLayout& layout,
                      raster::Bitmap& canvas);

}  // namespace nimbril::dialogs
