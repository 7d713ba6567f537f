#include "app/settings_values.h"

#include "app/settings.h"

namespace nimbril {
namespace {
LauncherSettings g_settings;
}

void LoadLauncherSettings() { g_settings = ReadLauncherSettings(ProcessSettings()); }
const LauncherSettings& CurrentSettings() { return g_settings; }
LauncherSettings& MutableSettings() { return g_settings; }

}  // namespace nimbril
