/*
 * Works out the geometry, timing and pixels of the close animation without keeping any state. The
 * layout comes first and fixes the canvas; PrepareCloseSource then makes one source picture in
 * canvas coordinates, and each frame is drawn afresh from it, so rounding does not add up from
 * frame to frame. Time left becomes a progress from 0 to 1, which gives the radius for
 * RenderCloseFrame and the window's opacity. Source and canvas must be separate bitmaps.
 */
#include "dialogs/close_animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/raster/painter.h"

namespace nimbril::dialogs {
namespace {

// Half away from zero, as the layout rounds; cheaper than lround in the frame loop.
inline int RoundHalfAway(double v) { return v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5); }

// NaN and the infinities count as finished, 1; std::clamp alone would hand NaN on to the integer
// conversions.
double Clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

// Premultiplied source-over of the close button onto the canvas, clipped to it.
void DrawIconOver(const raster::Bitmap& icon, int left, int top, raster::Bitmap& canvas) {
  for (int y = 0; y < icon.Height(); ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= canvas.Height()) continue;
    const raster::Pixel* src = icon.Row(y);
    raster::Pixel* dst = canvas.Row(cy);
    for (int x = 0; x < icon.Width(); ++x) {
      const int cx = left + x;
      if (cx < 0 || cx >= canvas.Width()) continue;
      const raster::Pixel s = src[x];
      const unsigned inverse = 255u - raster::AlphaOf(s);
      if (inverse == 255u) continue;
      if (inverse == 0u) {
        dst[cx] = s;
        continue;
      }
      const raster::Pixel d = dst[cx];
      raster::Pixel out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const unsigned sc = (s >> shift) & 0xFFu;
        const unsigned dc = (d >> shift) & 0xFFu;
        // Rounded division by 255 done with shifts: 200 * 127 + 128 is 25528, and (25528 + 99) >>
        // 8 is 100, as 99.6 rounds. A premultiplied channel is no larger than its alpha, so the
        // sum stays within 255 and does not carry into the next channel.
        const unsigned product = dc * inverse + 128u;
        out |= (sc + ((product + (product >> 8)) >> 8)) << shift;
      }
      dst[cx] = out;
    }
  }
}

void EnsureCanvas(const raster::Bitmap& source, raster::Bitmap& canvas) {
  if (canvas.Width() != source.Width() || canvas.Height() != source.Height()) {
    canvas = raster::Bitmap(source.Width(), source.Height());
  } else {
    // Cleared because a collapse frame writes only where pixels land; elsewhere the previous frame
    // would show through.
    canvas.Fill(0);
  }
}

}  // namespace

// For a 400 x 300 form with a 20 x 20 button at (16, 15), the canvas equals the form, the centre
// is (26, 25), and the limit is the distance to the bottom-right corner, the root of 374 * 374 +
// 275 * 275, rounded to 464. A button with icon_left -10 widens the canvas instead, making form_x
// 10 and icon_x 0.
CloseAnimationLayout LayOutCloseAnimation(const IntRect& form, int icon_left, int icon_top, int icon_width,
                                          int icon_height) {
  icon_width = std::max(icon_width, 1);
  icon_height = std::max(icon_height, 1);
  const IntRect icon = IntRect::FromSize(form.left + icon_left, form.top + icon_top, icon_width, icon_height);
  CloseAnimationLayout layout;
  layout.canvas = Union(form, icon);
  layout.form_x = form.left - layout.canvas.left;
  layout.form_y = form.top - layout.canvas.top;
  layout.icon_x = icon.left - layout.canvas.left;
  layout.icon_y = icon.top - layout.canvas.top;
  layout.centre_x = icon_width / 2 + icon_left + form.left - layout.canvas.left;
  layout.centre_y = icon_height / 2 + icon_top + form.top - layout.canvas.top;
  const double dx = form.Width() - layout.centre_x;
  const double dy = form.Height() - layout.centre_y;
  layout.radius_limit = RoundHalfAway(std::sqrt(dx * dx + dy * dy));
  return layout;
}

double CollapseProgress(double remaining_ms, double duration_ms) {
  if (!(duration_ms > 0)) return 1.0;
  return Clamp01(1.0 - remaining_ms / duration_ms);
}

int CollapseRadius(int radius_limit, double progress) {
  return std::max(RoundHalfAway(radius_limit * Clamp01(progress)), 1);
}

int CollapseOpacityPercent(double progress, bool fade) {
  return fade ? 100 - RoundHalfAway(Clamp01(progress) * 60) : 100;
}

int FadeOpacityPercent(double remaining_ms, bool fade) {
  // Halfway, with 75 ms left, the result is 18 (17.5 rounded up) when fading and 50 otherwise.
  const double g = Clamp01(remaining_ms / kCloseFadeDurationMs);
  return RoundHalfAway(g * (fade ? 35 : 100));
}

std::uint8_t ConstantAlphaFor(int percent) {
  if (percent >= 100) return 255;
  if (percent <= 0) return 0;
  return static_cast<std::uint8_t>(RoundHalfAway(percent * 255.0 / 100.0));
}

raster::Bitmap PrepareCloseSource(const raster::Bitmap& form_image, const IntRect& form,
                                  const CloseAnimationLayout& layout) {
  raster::Bitmap source(layout.canvas.Width(), layout.canvas.Height());
  // Past this point the picture's sides are not zero, which the scale below divides by.
  if (source.Empty() || form_image.Empty() || form.Empty()) return source;
  if (form_image.Width() == form.Width() && form_image.Height() == form.Height()) {
    raster::Painter(source.View()).CopyImage(form_image.View(), layout.form_x, layout.form_y);
    return source;
  }
  const raster::Affine to_canvas =
      raster::Affine::Translate(layout.form_x, layout.form_y) *
      raster::Affine::Scale(static_cast<double>(form.Width()) / form_image.Width(),
                            static_cast<double>(form.Height()) / form_image.Height());
  raster::Painter(source.View()).DrawImage(form_image.View(), to_canvas, 1.0f);
  return source;
}

void RenderCloseStart(const raster::Bitmap& source, const raster::Bitmap& icon, const CloseAnimationLayout& layout,
                      raster::Bitmap& canvas) {
  EnsureCanvas(source, canvas);
  if (canvas.Empty()) return;
  for (int y = 0; y < source.Height(); ++y) {
    std::memcpy(canvas.Row(y), source.Row(y), static_cast<std::size_t>(source.Width()) * sizeof(raster::Pixel));
  }
  DrawIconOver(icon, layout.icon_x, layout.icon_y, canvas);
}

void RenderCloseFrame(const raster::Bitmap& source, const raster::Bitmap& icon, const CloseAnimationLayout& layout,
                      int radius, raster::Bitmap& canvas) {
  EnsureCanvas(source, canvas);
  if (canvas.Empty()) return;
  const int width = source.Width();
  const int height = source.Height();
  const int cx = layout.centre_x;
  const int cy = layout.centre_y;
  // Column by column, so that where two pixels land on one spot the later column wins.
  for (int x = 0; x < width; ++x) {
    const long long dx = x - cx;
    for (int y = 0; y < height; ++y) {
      const long long dy = y - cy;
      const int d = RoundHalfAway(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      const int shifted = d - radius;
      // The centre pixel has no ray to move along, and its d of 0 would be a divisor below.
      if (d <= 0 || shifted < 0) continue;
      // With the centre at (26, 25) and radius 150, the pixel (146, 185) lies 200 away along (120,
      // 160); 50 remain, so it lands at (56, 65). The product is 64-bit, since dx is long long.
      const int tx = RoundHalfAway(static_cast<double>(shifted * dx) / d) + cx;
      const int ty = RoundHalfAway(static_cast<double>(shifted * dy) / d) + cy;
      // A negative value turns huge as unsigned, so one comparison checks both bounds.
      if (static_cast<unsigned>(tx) >= static_cast<unsigned>(width) ||
          static_cast<unsigned>(ty) >= static_cast<unsigned>(height)) {
        continue;
      }
      canvas.At(tx, ty) = source.At(x, y);
    }
  }
  // The button goes on last and does not move, so the picture slides in beneath it.
  DrawIconOver(icon, layout.icon_x, layout.icon_y, canvas);
}

}  // namespace nimbril::dialogs
