#pragma once
// The decisions behind showing and hiding the launcher, as plain functions: which
// effect plays, the window's alpha during a fade, where window mode puts the window,
// and when the process's working set is trimmed.
#include <cstddef>

#include "view/screen_geometry.h"

namespace nimbril {

// How the launcher appears and disappears.
enum class ShowEffect {
  kNone,        // at once, page at depth 0 and full opacity
  kScene,       // the page comes forward along Z while it fades in
  kWindowFade,  // the whole window fades (layered alpha) while the page comes forward
};

// `FadeInAnimationStyle` 0 is no effect, 2 or more the window fade on systems that
// have composition (Vista and later), anything else the scene effect. When the user
// switched animations off in Windows, there is no effect whatever the style.
ShowEffect ChooseShowEffect(int fade_style, bool vista_or_later, bool animations_enabled);

// The style the show preparation goes by: 0 when animations are off.
int EffectiveFadeStyle(int fade_style, bool animations_enabled);

// An effect's length from its setting in seconds, rounded; never negative.
int EffectDurationMs(float seconds);

// Layered-window alpha `remaining_ms` before the end of a fade of `duration_ms`:
// rising to 255 while fading in, falling to 0 while fading out.
int FadeInAlpha(double remaining_ms, double duration_ms);
int FadeOutAlpha(double remaining_ms, double duration_ms);

// Window mode: the scene at half scale in a window whose client area is half the
// launcher's size, centred on the monitor by its outer rectangle.
struct WindowModePlacement {
  IntRect outer;   // the window rectangle with its frame
  int client_width;  // truncate(root width / 2)
  int client_height;
};
// frame_width / frame_height: how much the frame adds to the client size.
WindowModePlacement PlaceWindowMode(const IntRect& monitor, int root_width, int root_height,
                                    int frame_width, int frame_height);

// Working-set limits: while a page is in use, and when idle.
inline constexpr std::size_t kWorkingSetBytes = 68988000;
inline constexpr std::size_t kIdleWorkingSetBytes = 6988000;

// The idle trim waits while a page slides or an effect ran within the guard's time,
// and never runs when the user asked for maximum memory.
bool ShouldTrimWorkingSet(bool max_memory_mode, bool slide_running, bool animation_guard_on);

}  // namespace nimbril
