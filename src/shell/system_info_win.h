#pragma once
// System facts the show/hide code follows.
#include <windows.h>

namespace nimbril {

// The number of display monitors; the launcher restarts when it changes.
int MonitorCount();

// The user's "show animations in Windows" preference; on when it cannot be read.
bool ClientAreaAnimationEnabled();

}  // namespace nimbril
