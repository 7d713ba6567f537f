#pragma once
// The preferences as the launcher form read them at creation: process-wide values
// that live from start to end.
#include "app/launcher_settings.h"

namespace nimbril {

// Reads every key of the settings table once (defaults leave the file at the next flush).
void LoadLauncherSettings();
const LauncherSettings& CurrentSettings();
LauncherSettings& MutableSettings();

}  // namespace nimbril
