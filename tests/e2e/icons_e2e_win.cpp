// Real icons after start: programs of the system, a picture document and a folder
// get their cached PNGs, and the screen shows those pictures at the icons' slots,
// not the loading picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "items/icon_compose.h"
#include "launcher_e2e_fixture_win.h"
#include "support/icon_fixtures_win.h"
#include "support/screen_capture_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kIconSize = 60;
constexpr int kFirstIconLeft = 100;
constexpr int kIconTop = 110;
constexpr int kColumnStep = 277;
constexpr std::uint32_t kFill = 0x303030;  // the scene's fill where nothing is drawn
constexpr raster::Argb kOrange = 0xFFFF8000u;
constexpr wchar_t kFolderGuid[] = L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A picture file as the launcher draws it in an icon slot: scaled to the icon size
// and laid over the scene's fill (premultiplied, so the fill shows through by 1 - alpha).
raster::Bitmap IconAsDrawn(const std::wstring& file) {
  const raster::Bitmap picture = LoadPicture(file);
  if (picture.Empty()) return {};
  return Resample(picture.View(), kIconSize, kIconSize);
}

std::uint32_t OverFill(raster::Pixel p) {
  const int a = raster::AlphaOf(p);
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int v = Channel(p, shift) + Channel(kFill, shift) * (255 - a) / 255;
    out |= static_cast<std::uint32_t>(std::min(v, 255)) << shift;
  }
  return out;
}

// Where the icon of a slot is drawn: the grid's top-left corner of the slot, give or
// take the caption's share of the cell height.
struct Placement {
  int left = 0;
  int top = 0;
};

// Mean per-channel difference between the screen at the placement and the picture,
// over the mask's opaque pixels (where neither the background nor the shadow shows
// through).
double MeanDifference(const ScreenCapture& screen, Placement at,
                      const raster::Bitmap& expected, const raster::Bitmap& mask) {
  double sum = 0;
  int count = 0;
  for (int y = 2; y < kIconSize - 2; ++y) {
    for (int x = 2; x < kIconSize - 2; ++x) {
      if (raster::AlphaOf(mask.At(x, y)) != 255) continue;
      const std::uint32_t shown = screen.At(at.left + x, at.top + y);
      const std::uint32_t want = OverFill(expected.At(x, y));
      for (int shift : {16, 8, 0}) sum += std::abs(Channel(shown, shift) - Channel(want, shift));
      count += 3;
    }
  }
  return count ? sum / count : 1e9;
}

// The placement near the slot's nominal corner where the picture matches best.
Placement BestPlacement(const ScreenCapture& screen, int slot,
                        const raster::Bitmap& picture) {
  const int nominal_left = kFirstIconLeft + slot * kColumnStep;
  Placement best{nominal_left, kIconTop};
  double best_difference = 1e9;
  for (int dy = -10; dy <= 10; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const Placement at{nominal_left + dx, kIconTop + dy};
      const double d = MeanDifference(screen, at, picture, picture);
      if (d < best_difference) {
        best_difference = d;
        best = at;
      }
    }
  }
  return best;
}

std::string ItemXml(const std::string& text, const std::string& path, int index) {
  return "<item text=\"" + text + "\" path=\"" + path + "\" index=\"" + std::to_string(index) + "\"/>";
}

class IconsEndToEnd : public LauncherEndToEnd {
 protected:
  void SetUp() override {
    const raster::Bitmap photo = MakePicture(200, 100, [](int, int) { return kOrange; });
    ASSERT_TRUE(SavePng(photo.View(), install_.folder() + L"photo.png"));
    const std::string photo_path = Narrow(install_.folder() + L"photo.png");
    const std::string guid = Narrow(kFolderGuid);
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>" + ItemXml("Photo", photo_path, 0) +
        ItemXml("Notepad", "C:\\windows\\notepad.exe", 1) + ItemXml("Regedit", "C:\\windows\\regedit.exe", 2) +
        ItemXml("Winecfg", "C:\\windows\\system32\\winecfg.exe", 3) +
        "<item text=\"Tools\" isFolder=\"true\" folderGUID=\"" + guid + "\" index=\"4\">" +
        ItemXml("Photo", photo_path, 0) + ItemXml("Notepad", "C:\\windows\\notepad.exe", 1) + "</item>" +
        "</shortcuts>";
    ASSERT_TRUE(WriteBytes(install_.items_file(), xml));
    ASSERT_NO_FATAL_FAILURE(StartShown());
  }
};

TEST_F(IconsEndToEnd, CachedIconsAndTheFolderCompositeAreOnScreen) {
  struct Slot {
    int index;
    std::wstring cached;
  };
  const std::vector<Slot> slots = {
      {0, Icons() + L"photo.png.png"},
      {1, Icons() + L"notepad.exe.png"},
      {2, Icons() + L"regedit.exe.png"},
      {3, Icons() + L"winecfg.exe.png"},
      {4, Icons() + L"Folders\\" + kFolderGuid + L".png"},
  };
  for (const Slot& slot : slots) {
    ASSERT_TRUE(PumpUntil([&] { return FileExists(slot.cached); }, 60s)) << "not cached: " << slot.index;
  }
  PumpFor(1000ms);  // the last pictures handed over and drawn
  const ScreenCapture screen;
  ASSERT_EQ(screen.width(), 1920);
  screen.SaveBmp(ThisProgramFolder() + L"icons_e2e_launcher.bmp");

  const raster::Bitmap loading = IconAsDrawn(install_.folder() + L"Res\\Images\\Loading.png");
  ASSERT_FALSE(loading.Empty());
  std::vector<Placement> placements;
  for (const Slot& slot : slots) {
    const raster::Bitmap expected = IconAsDrawn(slot.cached);
    ASSERT_FALSE(expected.Empty()) << slot.index;
    const Placement at = BestPlacement(screen, slot.index, expected);
    placements.push_back(at);
    const double to_icon = MeanDifference(screen, at, expected, expected);
    const double to_loading = MeanDifference(screen, at, loading, expected);
    EXPECT_LT(to_icon, 12.0) << "slot " << slot.index << " does not show its cached icon";
    EXPECT_GT(to_loading, to_icon + 20.0) << "slot " << slot.index << " still looks like the loading picture";
  }

  // The picture document is a centred thumbnail: orange across the middle of its slot.
  const auto pixel = [&](int x, int y) { return screen.At(x, y); };
  const std::uint32_t middle = pixel(placements[0].left + kIconSize / 2, placements[0].top + kIconSize / 2);
  EXPECT_NEAR(Channel(middle, 16), 0xFF, 8);
  EXPECT_NEAR(Channel(middle, 8), 0x80, 8);
  EXPECT_NEAR(Channel(middle, 0), 0x00, 8);
  // The folder's first cell holds the same picture's thumbnail.
  const raster::IntRect cell = FolderCellRect(0);
  const std::uint32_t in_cell = pixel(placements[4].left + (cell.left + cell.right) / 2 * kIconSize / 128,
                                      placements[4].top + (cell.top + cell.bottom) / 2 * kIconSize / 128);
  EXPECT_NEAR(Channel(in_cell, 16), 0xFF, 24);
  EXPECT_NEAR(Channel(in_cell, 8), 0x80, 24);
}

}  // namespace
}  // namespace nimbril::testing
