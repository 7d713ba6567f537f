/*
 * Checks three decisions about what lies behind the launcher: whether another window covers the
 * whole monitor, when a wallpaper change calls for a rebuild, and which background sources are
 * tried in which order. Each decision gets its facts as plain values, so the cases are tables of
 * inputs and expected results. WallpaperWatch is the one with memory: Remember sets the starting
 * point, and every Tick compares a new observation with what was kept before, so the order of the
 * steps matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/background_source.h"
#include "shell/fullscreen_rule.h"
#include "shell/wallpaper_watch.h"

namespace nimbril {
namespace {

TEST(IsFullScreenApplication, ExactMonitorCoverageByANonDesktopWindow) {
  const IntRect monitor{0, 0, 1920, 1080};
  struct Case {
    IntRect window;
    const wchar_t* class_name;
    bool full_screen;
    // False by default, so that only the rows about the shell's own window need to name it.
    bool shell_window = false;
  };
  // All four edges must equal the monitor's. A window reaching 8 pixels past each edge fails just
  // like one that is a single pixel too wide. Class names are compared whole and without regard to
  // case, so ProgmanX is an ordinary program.
  const Case cases[] = {
      {{0, 0, 1920, 1080}, L"MediaPlayerClassicW", true},
      // The desktop window is in front when nothing else has the focus.
      {{0, 0, 1920, 1080}, L"#32769", false},
      {{0, 0, 1920, 1080}, L"#32770", true},  // a dialog filling the screen is a program
      // The shell's window is the desktop whatever its class.
      {{0, 0, 1920, 1080}, L"ShellDesktopOfSomeKind", false, true},
      {{0, 0, 1920, 1040}, L"ShellDesktopOfSomeKind", false, true},
      {{0, 0, 1920, 1080}, L"Progman", false},
      {{0, 0, 1920, 1080}, L"PROGMAN", false},
      {{0, 0, 1920, 1080}, L"WorkerW", false},
      {{0, 0, 1920, 1080}, L"workerw", false},
      {{0, 0, 1920, 1080}, L"ProgmanX", true},
      {{0, 0, 1920, 1040}, L"Notepad", false},  // a maximised window leaves the task bar
      {{-8, -8, 1928, 1088}, L"Notepad", false},
      {{1, 0, 1920, 1080}, L"Game", false},
      {{0, 0, 1921, 1080}, L"Game", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFullScreenApplication(c.window, monitor, c.class_name, c.shell_window), c.full_screen)
        << c.class_name << " " << c.window.left << "," << c.window.top << "," << c.window.right
        << "," << c.window.bottom;
  }
}

TEST(IsFullScreenApplication, ComparesWithTheGivenMonitor) {
  // The last two numbers are the right and bottom edges, not sizes: this monitor is 3200 - 1920 =
  // 1280 wide.
  const IntRect second{1920, 0, 3200, 1024};
  EXPECT_TRUE(IsFullScreenApplication({1920, 0, 3200, 1024}, second, L"Video"));
  // Larger than the second monitor but placed on the first, so size alone must not decide.
  EXPECT_FALSE(IsFullScreenApplication({0, 0, 1920, 1080}, second, L"Video"));
}

WallpaperObservation File(const wchar_t* path, std::uint64_t size) { return {path, size}; }
// An observation without a size stands for a path whose file is not there.
WallpaperObservation Missing(const wchar_t* path) { return {path, std::nullopt}; }

TEST(WallpaperWatch, AppliesAChangeOnTheTickAfterItIsSeen) {
  struct Step {
    WallpaperObservation seen;
    bool refresh;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In "new path" tick 0 only notes the change from a.jpg, tick 1 asks for the rebuild and tick 2
  // is quiet again. A missing file does not start that count: c.jpg appears at tick 2, so its
  // rebuild comes at tick 3. The empty path is the exception, as there is no file to wait for, and
  // it is applied on tick 1.
  const Case cases[] = {
      {"unchanged", {{File(L"C:\\w\\a.jpg", 100), false}, {File(L"C:\\w\\a.jpg", 100), false}}},
      {"new path",
       {{File(L"C:\\w\\b.jpg", 50), false},
        {File(L"C:\\w\\b.jpg", 50), true},
        {File(L"C:\\w\\b.jpg", 50), false}}},
      {"same path, new size (replaced in place)",
       {{File(L"C:\\w\\a.jpg", 120), false},
        {File(L"C:\\w\\a.jpg", 120), true},
        {File(L"C:\\w\\a.jpg", 120), false}}},
      {"path differing only in case is the same file",
       {{File(L"C:\\W\\A.JPG", 100), false}, {File(L"C:\\W\\A.JPG", 100), false}}},
      {"new path whose file is missing waits for it",
       {{Missing(L"C:\\w\\c.jpg"), false},
        {Missing(L"C:\\w\\c.jpg"), false},
        {File(L"C:\\w\\c.jpg", 70), false},
        {File(L"C:\\w\\c.jpg", 70), true}}},
      {"the current file vanishing does not rebuild",
       {{Missing(L"C:\\w\\a.jpg"), false}, {Missing(L"C:\\w\\a.jpg"), false}}},
      {"wallpaper switched off",
       {{Missing(L""), false}, {Missing(L""), true}, {Missing(L""), false}}},
  };
  for (const Case& c : cases) {
    // A new watch for each case, so that a pending change cannot leak into the next one.
    WallpaperWatch watch;
    watch.Remember(File(L"C:\\w\\a.jpg", 100));
    int tick = 0;
    for (const Step& step : c.steps) {
      EXPECT_EQ(watch.Tick(step.seen), step.refresh) << c.name << ", tick " << tick;
      ++tick;
    }
  }
}

TEST(WallpaperWatch, ASecondChangeWhilePendingStillRebuildsOnce) {
  WallpaperWatch watch;
  watch.Remember(File(L"C:\\w\\a.jpg", 100));
  EXPECT_FALSE(watch.Tick(File(L"C:\\w\\b.jpg", 1)));
  // The change to b.jpg is pending, so this tick rebuilds at once although c.jpg has just turned
  // up. It takes over c.jpg as the current file, which is why the next tick has nothing to do.
  EXPECT_TRUE(watch.Tick(File(L"C:\\w\\c.jpg", 2)));
  EXPECT_EQ(watch.path(), L"C:\\w\\c.jpg");
  EXPECT_FALSE(watch.Tick(File(L"C:\\w\\c.jpg", 2)));
}

TEST(BackgroundSourcesToTry, CustomPictureFirstThenDesktopThenFallbacks) {
  using S = BackgroundSource;
  struct Case {
    BackgroundSourceInputs in;
    std::vector<S> order;
  };
  // The custom picture needs both of the first two flags, and the third alone adds the desktop
  // capture. The wallpaper file and the desktop colour close the list in every row, so there is
  // something left to try even with all flags false.
  const Case cases[] = {
      {{true, true, true}, {S::kCustomPicture, S::kDesktopCapture, S::kWallpaperFile, S::kDesktopColor}},
      {{true, false, true}, {S::kDesktopCapture, S::kWallpaperFile, S::kDesktopColor}},
      {{false, true, true}, {S::kDesktopCapture, S::kWallpaperFile, S::kDesktopColor}},
      {{false, false, false}, {S::kWallpaperFile, S::kDesktopColor}},
      {{true, true, false}, {S::kCustomPicture, S::kWallpaperFile, S::kDesktopColor}},
  };
  for (const Case& c : cases) EXPECT_EQ(BackgroundSourcesToTry(c.in), c.order);
  // A custom picture does not come from the wallpaper, so wallpaper changes need not be followed
  // while it is shown.
  EXPECT_FALSE(WatchesWallpaper(S::kCustomPicture));
  EXPECT_TRUE(WatchesWallpaper(S::kDesktopCapture));
  EXPECT_TRUE(WatchesWallpaper(S::kWallpaperFile));
}

}  // namespace
}  // namespace nimbril
