#pragma once
// Where a dialog goes when it is centred on one of the monitors.
#include <optional>
#include <vector>

#include "base/int_rect.h"

namespace nimbril::dialogs {

struct WindowOrigin {
  int left = 0;
  int top = 0;
  friend bool operator==(const WindowOrigin&, const WindowOrigin&) = default;
};

// The top-left corner of a window of this size centred on monitors[index]
// (integer halves); nullopt for an index outside the list, which leaves the
// window where it is.
std::optional<WindowOrigin> CentredOnMonitor(const std::vector<IntRect>& monitors, int index, int width,
                                             int height);

}  // namespace nimbril::dialogs
