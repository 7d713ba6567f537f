#pragma once
// The desktop wallpaper set for a test and put back afterwards.
#include <string>

namespace nimbril::testing {

class WallpaperScope {
 public:
  WallpaperScope();
  ~WallpaperScope();
  WallpaperScope(const WallpaperScope&) = delete;
  WallpaperScope& operator=(const WallpaperScope&) = delete;
  static bool Set(const std::wstring& path);

 private:
  std::wstring previous_;
};

}  // namespace nimbril::testing
