/*
 * Asks the system afresh on each call and stores nothing, so a changed setting shows at the next
 * call.
 */
#include "shell/system_info_win.h"

namespace nimbril {

int MonitorCount() { return GetSystemMetrics(SM_CMONITORS); }

bool ClientAreaAnimationEnabled() {
  BOOL enabled = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) return true;
  return enabled != FALSE;
}

}  // namespace nimbril
