#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "shell/wallpaper_watch.h"

namespace nimbril {

// The current wallpaper file from the system parameters; empty when there is none.
std::wstring DesktopWallpaperPath();

// The size of a file in bytes; empty when it does not exist or is a folder.
std::optional<std::uint64_t> FileSizeOf(const std::wstring& path);

// The wallpaper path with its file's size, as the wallpaper watch compares them.
WallpaperObservation ObserveWallpaper();

}  // namespace nimbril
