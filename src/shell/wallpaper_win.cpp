/*
 * Takes the snapshot that the wallpaper watch compares: first the path the system reports, then
 * the size of that file, read from its attributes without opening it.
 */
#include "shell/wallpaper_win.h"

#include <windows.h>

namespace nimbril {

std::wstring DesktopWallpaperPath() {
  wchar_t path[MAX_PATH + 1] = {};
  if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) return {};
  // Guarantees a terminator inside the array before it is turned into a string.
  path[MAX_PATH] = L'\0';
  return path;
}

std::optional<std::uint64_t> FileSizeOf(const std::wstring& path) {
  if (path.empty()) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  // The size comes in two 32-bit halves: high 1 and low 5 give 4294967296 + 5 = 4294967301.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

WallpaperObservation ObserveWallpaper() {
  WallpaperObservation seen;
  seen.path = DesktopWallpaperPath();
  seen.size = FileSizeOf(seen.path);
  return seen;
}

}  // namespace nimbril
