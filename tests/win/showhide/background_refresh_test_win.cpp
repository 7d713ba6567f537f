/*
 * Runs the background refresh on a picture that is half red and half blue and measures the bitmap
 * that ends up in the launcher grid. The sharp edge in the middle shows how strong the blur is,
 * and the plain areas near the sides show the darkening. The fixture changes the global settings
 * before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/settings_values.h"
#include "base/handles_win.h"
#include "support/bmp_file_win.h"
#include "support/test_support_win.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "view/background_refresh_win.h"
#include "view/launcher_grid.h"

namespace nimbril::testing {
namespace {

// A 24-bit BMP, red on the left half and blue on the right.
std::string HalvesBmp(int width, int height) {
  return Bmp(width, height, [&](int x, int) { return x < width / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
int Red(std::uint32_t p) { return Channel(p, 16); }
int Blue(std::uint32_t p) { return Channel(p, 0); }

// The largest change of any channel between neighbours along the row.
int SteepestStep(const raster::Bitmap& b, int y) {
  int steepest = 0;
  // Stops one short of the end, since each pixel is compared with its right neighbour; a row of
  // one pixel gives 0.
  for (int x = 0; x + 1 < b.Width(); ++x) {
    for (int shift : {0, 8, 16}) {
      steepest = std::max(steepest, std::abs(Channel(b.At(x, y), shift) - Channel(b.At(x + 1, y), shift)));
    }
  }
  return steepest;
}

// How many pixels along the row show both colours: the width of the edge.
int MixedWidth(const raster::Bitmap& b, int y) {
  int mixed = 0;
  // Each comparison adds 1 or 0. A pixel counts when red and blue are both above 25, about a tenth
  // of full strength.
  for (int x = 0; x < b.Width(); ++x) mixed += Red(b.At(x, y)) > 25 && Blue(b.At(x, y)) > 25;
  return mixed;
}

class BackgroundRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentSettings();
    ASSERT_TRUE(WriteBytes(picture_, HalvesBmp(400, 225)));
    LauncherSettings& s = MutableSettings();
    s.CustomBackgroundPicture = true;
    s.BackgroundPicture = picture_;
    s.BackgroundBlur = true;
    s.BackgroundBlurRadius = 30;
  }
  void TearDown() override { MutableSettings() = saved_; }

  // The reference points into the bitmap that the grid holds, so fetch it again after each
  // refresh.
  const raster::Bitmap& Background() {
    const raster::SharedBitmap& shared = grid_.bgImg().Bitmap();
    // An ASSERT cannot be used in a function that returns a value, so a missing bitmap is recorded
    // here and an empty one is returned in its place.
    EXPECT_TRUE(shared);
    static const raster::Bitmap empty;
    return shared ? *shared : empty;
  }

  // The order of these members matters: they are built from top to bottom, and later ones use
  // earlier ones. The path needs the folder, the scene needs the clock, the grid needs the scene
  // and the overlays, and the refresher needs the grid and the state. All of them exist before
  // SetUp changes the settings.
  ComApartment com_;
  TempDir dir_;
  std::wstring picture_ = dir_ / L"backdrop.bmp";
  LauncherSettings saved_;
  scene::ManualClock clock_;
  scene::Scene scene_{clock_, nullptr};
  NoOverlays overlays_;
  LauncherGrid grid_{scene_, CurrentSettings(), overlays_};
  LauncherState state_;
  BackgroundRefresher refresher_{grid_, state_};
};

TEST_F(BackgroundRefresh, TheUsersPictureIsDarkenedAndBlurredAtTheMonitorSize) {
  refresher_.RefreshBackground();
  const raster::Bitmap& b = Background();
  ASSERT_EQ(b.Width(), GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(b.Height(), GetSystemMetrics(SM_CYSCREEN));
  const int y = b.Height() / 2;
  EXPECT_NEAR(Red(b.At(10, y)), 230, 6);  // 10 % black over full red
  EXPECT_LT(Blue(b.At(10, y)), 10);
  EXPECT_NEAR(Blue(b.At(b.Width() - 10, y)), 230, 6);
  // The middle column lies on the edge, so a strong blur leaves a good share of both colours
  // there.
  EXPECT_GT(Red(b.At(b.Width() / 2, y)), 60);
  EXPECT_GT(Blue(b.At(b.Width() / 2, y)), 60);
  // Without blur, two neighbours at the edge would differ by up to 230.
  EXPECT_LT(SteepestStep(b, y), 12);
  EXPECT_GT(MixedWidth(b, y), 300);
  // A picture of the user's own does not follow the wallpaper.
  EXPECT_FALSE(refresher_.WatchingWallpaper());
}

TEST_F(BackgroundRefresh, WithoutBlurThePictureStaysSharpAndUndarkened) {
  MutableSettings().BackgroundBlur = false;
  refresher_.RefreshBackground();
  const raster::Bitmap& b = Background();
  ASSERT_FALSE(b.Empty());
  const int y = b.Height() / 2;
  // Exactly 255, where the darkened picture has about 0.9 * 255 = 230.
  EXPECT_EQ(Red(b.At(10, y)), 255);
  // Only the stretch of the picture softens the edge.
  EXPECT_LT(MixedWidth(b, y), 12);
}

TEST_F(BackgroundRefresh, TheWallpaperIsWatchedOnlyWhileItIsTheSource) {
  struct Case {
    bool custom;
    std::wstring picture;
    bool watched;
  };
  // The second row keeps a valid picture path but turns the option off, so the path alone must not
  // stop the watching.
  const Case cases[] = {
      {true, picture_, false},
      {false, picture_, true},
      {true, dir_ / L"missing.bmp", true},  // falls back to the desktop
  };
  for (const Case& c : cases) {
    MutableSettings().CustomBackgroundPicture = c.custom;
    MutableSettings().BackgroundPicture = c.picture;
    refresher_.RefreshBackground();
    EXPECT_EQ(refresher_.WatchingWallpaper(), c.watched) << c.custom;
    EXPECT_FALSE(Background().Empty());
  }
}

}  // namespace
}  // namespace nimbril::testing
