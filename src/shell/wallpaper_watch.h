#pragma once
// The wallpaper watch: every tick looks at the system's wallpaper file and notices a
// new path, or the same path with a new size (a wallpaper replaced in place). A change
// is applied on the tick after the one that saw it, so a file still being written by
// the system has a tick to settle.
#include <cstdint>
#include <optional>
#include <string>

namespace nimbril {

struct WallpaperObservation {
  std::wstring path;
  std::optional<std::uint64_t> size;  // empty when the file does not exist
};

class WallpaperWatch {
 public:
  // What the background was last built from.
  void Remember(const WallpaperObservation& used);

  // One tick. Returns true when the background must be rebuilt now (a change seen on
  // an earlier tick); the caller then rebuilds from the current wallpaper.
  bool Tick(const WallpaperObservation& now);

  const std::wstring& path() const { return path_; }
  bool pending() const { return pending_; }

 private:
  std::wstring path_;
  std::optional<std::uint64_t> size_;
  bool pending_ = false;
};

}  // namespace nimbril
