#pragma once
// The font the system uses for dialog and message text, for the dialogs' own controls.
#include "base/handles_win.h"

namespace nimbril::dialogs {

// The system's message font; an empty handle when it cannot be had (the controls
// then keep the stock font).
UniqueFont SystemDialogFont();

}  // namespace nimbril::dialogs
