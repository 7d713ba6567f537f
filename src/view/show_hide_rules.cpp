/*
 * Pure calculations that turn settings, times and sizes into an effect, an alpha or a window
 * rectangle. They keep no state, so the caller supplies the clock readings and system facts.
 */
#include "view/show_hide_rules.h"

#include <algorithm>
#include <cmath>

#include "view/grid_rounding.h"

namespace nimbril {

ShowEffect ChooseShowEffect(int fade_style, bool vista_or_later, bool animations_enabled) {
  if (!animations_enabled || fade_style == 0) return ShowEffect::kNone;
  // Style 2 on a system before Vista falls through to the scene effect.
  if (vista_or_later && fade_style >= 2) return ShowEffect::kWindowFade;
  return ShowEffect::kScene;
}

int EffectiveFadeStyle(int fade_style, bool animations_enabled) {
  return animations_enabled ? fade_style : 0;
}

int EffectDurationMs(float seconds) {
  // NaN, infinity, zero and negative settings all mean no duration; 0.25 seconds gives 250.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return RoundHalfEven(static_cast<double>(seconds) * 1000.0);
}

namespace {

int AlphaOf(double fraction) {
  // This precedes the clamp, which would let NaN through to the rounding.
  if (!std::isfinite(fraction)) fraction = 1;
  return RoundHalfEven(255.0 * std::clamp(fraction, 0.0, 1.0));
}

}  // namespace

int FadeInAlpha(double remaining_ms, double duration_ms) {
  // A zero duration gives the end value without dividing. With 100 of 400 ms left the alpha is 255
  // * 0.75 = 191.25, so 191.
  if (duration_ms <= 0) return 255;
  return AlphaOf(1.0 - remaining_ms / duration_ms);
}

int FadeOutAlpha(double remaining_ms, double duration_ms) {
  if (duration_ms <= 0) return 0;
  return AlphaOf(remaining_ms / duration_ms);
}

WindowModePlacement PlaceWindowMode(const IntRect& monitor, int root_width, int root_height,
                                    int frame_width, int frame_height) {
  WindowModePlacement p;
  p.client_width = root_width / 2;
  p.client_height = root_height / 2;
  p.outer = IntRect::FromSize(monitor.left + (monitor.Width() - p.client_width) / 2,
                              monitor.top + (monitor.Height() - p.client_height) / 2,
                              p.client_width + frame_width, p.client_height + frame_height);
  return p;
}

bool ShouldTrimWorkingSet(bool max_memory_mode, bool slide_running, bool animation_guard_on) {
  return !max_memory_mode && !slide_running && !animation_guard_on;
}

}  // namespace nimbril
