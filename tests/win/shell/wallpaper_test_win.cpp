/*
 * Checks the wallpaper path and size, the watch that compares them between ticks, and two plain
 * system queries, all against the live system settings. The wallpaper tests write a BMP, make it
 * the system wallpaper and then ask the launcher's code what it sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/background_picture_win.h"
#include "shell/system_info_win.h"
#include "shell/wallpaper_watch.h"
#include "shell/wallpaper_win.h"
#include "support/bmp_file_win.h"
#include "support/test_support_win.h"
#include "support/wallpaper_scope_win.h"

namespace nimbril::testing {
namespace {

// A 24-bit BMP of one colour.
std::string SolidBmp(int width, int height, int r, int g, int b) {
  return Bmp(width, height, [&](int, int) { return Rgb{r, g, b}; });
}

TEST(DesktopWallpaperPath, ReportsTheSystemsWallpaperFile) {
  TempDir dir;
  const std::wstring file = dir / L"wall paper.bmp";
  ASSERT_TRUE(WriteBytes(file, SolidBmp(16, 8, 10, 20, 30)));
  // Declared after the folder, so it is destroyed first, while the folder object still exists.
  WallpaperScope scope;
  ASSERT_TRUE(WallpaperScope::Set(file));
  EXPECT_EQ(DesktopWallpaperPath(), file);
  const WallpaperObservation seen = ObserveWallpaper();
  EXPECT_EQ(seen.path, file);
  EXPECT_EQ(seen.size, ReadBytes(file).size());
}

TEST(FileSizeOf, EmptyForMissingFilesAndFolders) {
  TempDir dir;
  EXPECT_FALSE(FileSizeOf(dir / L"missing.bmp"));
  EXPECT_FALSE(FileSizeOf(dir.path()));
  EXPECT_FALSE(FileSizeOf(L""));
  ASSERT_TRUE(WriteBytes(dir / L"five.bin", "12345"));
  EXPECT_EQ(FileSizeOf(dir / L"five.bin"), 5u);
}

TEST(WallpaperWatch, PicksUpAWallpaperReplacedInPlaceWithinTwoTicks) {
  TempDir dir;
  const std::wstring file = dir / L"wallpaper.bmp";
  ASSERT_TRUE(WriteBytes(file, SolidBmp(16, 9, 200, 0, 0)));
  WallpaperScope scope;
  ASSERT_TRUE(WallpaperScope::Set(file));

  const RECT monitor{0, 0, 32, 18};
  WallpaperWatch watch;
  // Sets the starting point, so the tick below sees no difference.
  watch.Remember(ObserveWallpaper());
  EXPECT_FALSE(watch.Tick(ObserveWallpaper()));

  // The same file rewritten with another picture of another size.
  ASSERT_TRUE(WriteBytes(file, SolidBmp(32, 18, 0, 0, 200)));
  // The path stays the same but the file grows from 54 + 48 * 9 = 486 bytes to 54 + 96 * 18 =
  // 1782, so the observation changes.
  bool rebuilt = false;
  for (int tick = 0; tick < 2 && !rebuilt; ++tick) rebuilt = watch.Tick(ObserveWallpaper());
  ASSERT_TRUE(rebuilt);
  // Nothing in the virtual desktop draws the wallpaper, so it comes from the file.
  const auto background = LoadBackgroundPicture({false, L"", monitor});
  ASSERT_TRUE(background);
  // The colour is certain only when the picture was read from the file.
  if (background->source == BackgroundSource::kWallpaperFile) {
    // 200 is 0xC8 in the blue byte, under a fully opaque alpha.
    EXPECT_EQ(background->picture.At(5, 5), 0xFF0000C8u);
  }
  EXPECT_EQ(background->wallpaper.path, file);
  // The watch has taken over the new state, so it reports each change once.
  EXPECT_FALSE(watch.Tick(ObserveWallpaper()));
}

TEST(ClientAreaAnimationEnabled, FollowsTheSystemPreference) {
  BOOL previous = TRUE;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &previous, 0));
  // Trying both values makes sure that one of them differs from the previous setting.
  for (const BOOL value : {FALSE, TRUE}) {
    // This action takes the flag in the pointer argument itself, not through an address.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                      reinterpret_cast<void*>(static_cast<INT_PTR>(value)), 0));
    EXPECT_EQ(ClientAreaAnimationEnabled(), value != FALSE);
  }
  SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                        reinterpret_cast<void*>(static_cast<INT_PTR>(previous)), 0);
}

TEST(MonitorCount, CountsTheDisplays) {
  int monitors = 0;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT, LPARAM counter) -> BOOL {
        // The callback cannot capture, so the counter's address travels in the LPARAM; returning
        // TRUE continues the enumeration.
        ++*reinterpret_cast<int*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  EXPECT_EQ(MonitorCount(), monitors);
  EXPECT_GE(MonitorCount(), 1);
}

}  // namespace
}  // namespace nimbril::testing
