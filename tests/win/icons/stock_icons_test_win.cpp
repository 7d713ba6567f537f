/*
 * Checks that the stock icons are shipped complete and are installed into a cache folder without
 * replacing what is already there. The installer's return value is compared with the number of
 * stock names, and the resulting files are then read back.
 */
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/text.h"
#include "items/stock_icons_win.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

// The pictures the program ships, as the build puts them beside the test program.
std::wstring ShippedFolder() { return testing::ThisProgramFolder() + L"Res\\Images\\Default\\"; }

TEST(StockIcons, EveryStockNameShips) {
  for (const std::wstring& name : StockIconNames()) {
    const std::optional<raster::Bitmap> picture = DecodeImageFile(ShippedFolder() + name + L".png");
    ASSERT_TRUE(picture.has_value()) << WideToUtf8(name);
    EXPECT_EQ(picture->Width(), 256);
  }
}

TEST(StockIcons, MissingIconsAreAddedAndExistingOnesKept) {
  testing::TempDir dir;
  const std::wstring cache = dir / L"Icons\\Default\\";
  CreateDirectoryW((dir / L"Icons").c_str(), nullptr);
  CreateDirectoryW(cache.c_str(), nullptr);
  // The content is not a picture at all, so the check also shows that an existing file is kept
  // without being decoded or judged.
  ASSERT_TRUE(testing::WriteBytes(cache + L"Computer.png", "the user's own"));

  const int added = InstallStockIcons(ShippedFolder(), cache, /*prefer_system=*/false);
  // One less than the full set, because Computer.png was already there. The second call then adds
  // 0.
  EXPECT_EQ(added, static_cast<int>(StockIconNames().size()) - 1);
  EXPECT_EQ(testing::ReadBytes(cache + L"Computer.png"), "the user's own");
  EXPECT_EQ(testing::ReadBytes(cache + L"Sleep.png"), testing::ReadBytes(ShippedFolder() + L"Sleep.png"));
  EXPECT_EQ(InstallStockIcons(ShippedFolder(), cache, false), 0);  // nothing missing any more
}

TEST(StockIcons, SystemPicturesWhereTheSystemHasThem) {
  testing::TempDir dir;
  const std::wstring cache = dir / L"Default\\";  // created on demand
  EXPECT_EQ(InstallStockIcons(ShippedFolder(), cache, /*prefer_system=*/true),
            static_cast<int>(StockIconNames().size()));
  for (const std::wstring& name : StockIconNames()) {
    const std::optional<raster::Bitmap> picture = DecodeImageFile(cache + name + L".png");
    ASSERT_TRUE(picture.has_value()) << WideToUtf8(name);
    // Which pictures Windows can supply depends on the machine, so both sizes are accepted: 256,
    // as the shipped ones have, or 48.
    EXPECT_TRUE(picture->Width() == 256 || picture->Width() == 48) << WideToUtf8(name);
  }
}

}  // namespace
}  // namespace nimbril
