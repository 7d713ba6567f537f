/*
 * Remembers the wallpaper path when constructed and sets it again when destroyed. Create the scope
 * before the first Set(), or the test's own picture is the one that gets restored.
 */
#include "support/wallpaper_scope_win.h"

#include <windows.h>

namespace nimbril::testing {

WallpaperScope::WallpaperScope() {
  wchar_t previous[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, previous, 0);
  previous_ = previous;
}

WallpaperScope::~WallpaperScope() { Set(previous_); }

bool WallpaperScope::Set(const std::wstring& path) {
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()),
                               SPIF_UPDATEINIFILE) != FALSE;
}

}  // namespace nimbril::testing
