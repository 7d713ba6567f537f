/*
 * Checks how icons and picture files are turned into PNG files. Most tests build a source with
 * known pixels, convert it inside a temporary folder, decode the result and compare single pixels.
 * The first group calls the icon and the thumbnail conversion directly; the later tests go through
 * ExtractIconToPng, which chooses between a thumbnail and the shell icon. A conversion that fails
 * has to return false and leave no file behind.
 */
#include <gtest/gtest.h>
#include <wincodec.h>

#include "base/file_io.h"
#include "support/icon_fixtures_win.h"
#include "items/icon_extract_win.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

using testing::MakeIcon;
using testing::MakePicture;

// A file that cannot be decoded gives an empty bitmap, so the caller's size check fails instead of
// an empty optional being read.
raster::Bitmap ReadPng(const std::wstring& file) {
  std::optional<raster::Bitmap> b = DecodeImageFile(file);
  return b ? std::move(*b) : raster::Bitmap();
}

TEST(IconToPng, JumboIconWithLargeContentIs256) {
  testing::TempDir dir;
  // A soft-edged 256 px icon: partial alpha, content everywhere.
  UniqueIcon icon = MakeIcon(
      256, [](int x, int) { return x < 128 ? 0xFFC00000u : 0x8000C000u; },
      [](int, int) { return true; });
  ASSERT_TRUE(icon);
  ASSERT_TRUE(IconToPng(icon.get(), dir / L"big.exe.png", ShellIconSize::kJumbo));
  const raster::Bitmap png = ReadPng(dir / L"big.exe.png");
  ASSERT_EQ(png.Width(), 256);
  ASSERT_EQ(png.Height(), 256);
  EXPECT_EQ(png.At(10, 200), 0xFFC00000u);
  // Decoded pixels are premultiplied: at alpha 0x80 the green 0xC0 comes back as about 0x60.
  // Column 200 lies in the half-transparent right half.
  EXPECT_EQ(png.At(200, 200), raster::Premultiply(0x8000C000u));
}

TEST(IconToPng, JumboSlotHoldingA48PixelIconBecomes48) {
  testing::TempDir dir;
  UniqueIcon icon = MakeIcon(
      256, [](int x, int y) { return x < 48 && y < 48 ? 0xFF2050A0u : 0u; },
      [](int x, int y) { return x < 48 && y < 48; });
  ASSERT_TRUE(icon);
  ASSERT_TRUE(IconToPng(icon.get(), dir / L"small.exe.png", ShellIconSize::kJumbo));
  const raster::Bitmap png = ReadPng(dir / L"small.exe.png");
  ASSERT_EQ(png.Width(), 48);
  ASSERT_EQ(png.Height(), 48);
  // This is the last pixel of the content, so the slot was cropped and not scaled. Shrinking 256
  // to 48 would squeeze the content into 9 pixels and leave this spot transparent.
  EXPECT_EQ(png.At(47, 47), 0xFF2050A0u);
}

TEST(IconToPng, IconWithoutAlphaTakesItsTransparencyFromTheMask) {
  testing::TempDir dir;
  // Colour alpha all zero, as old icons have; the mask cuts a transparent border.
  UniqueIcon icon = MakeIcon(
      48, [](int, int) { return 0x00FF8000u; },
      [](int x, int y) { return x >= 8 && x < 40 && y >= 8 && y < 40; });
  ASSERT_TRUE(icon);
  ASSERT_TRUE(IconToPng(icon.get(), dir / L"old.png", ShellIconSize::kExtraLarge));
  const raster::Bitmap png = ReadPng(dir / L"old.png");
  ASSERT_EQ(png.Width(), 48);
  // The mask is set for 8 to 39 in both directions. Inside it the zero alpha becomes 0xFF and the
  // colour stays; the two points in the border must come out fully empty.
  EXPECT_EQ(png.At(20, 20), 0xFFFF8000u);
  EXPECT_EQ(png.At(2, 2), 0u);
  EXPECT_EQ(png.At(45, 45), 0u);
}

TEST(ImageFileToPng, PicturesBecomeCentred128Thumbnails) {
  testing::TempDir dir;
  struct Case {
    const char* name;
    int w, h;
    raster::IntRect drawn;
  };
  // The rectangles follow from fitting into 128 and centring. 64 x 32 keeps its size, so the
  // margins are 32 and 48. 512 x 256 shrinks to 128 x 64, with 32 above. 100 x 400 shrinks to 32 x
  // 128, with 48 to the left.
  const Case cases[] = {
      {"small is not enlarged", 64, 32, {32, 48, 96, 80}},
      {"large is fitted", 512, 256, {0, 32, 128, 96}},
      {"tall is fitted", 100, 400, {48, 0, 80, 128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const raster::Bitmap picture = MakePicture(c.w, c.h, [](int, int) { return 0xFF10A020u; });
    const std::wstring source = dir / L"picture.png";
    ASSERT_TRUE(SavePng(picture.View(), source));
    ASSERT_TRUE(ImageFileToPng(source, dir / L"thumb.png"));
    const raster::Bitmap thumb = ReadPng(dir / L"thumb.png");
    ASSERT_EQ(thumb.Width(), 128);
    ASSERT_EQ(thumb.Height(), 128);
    EXPECT_EQ(thumb.At(c.drawn.left, c.drawn.top), 0xFF10A020u);
    EXPECT_EQ(thumb.At(c.drawn.right - 1, c.drawn.bottom - 1), 0xFF10A020u);
    // The pixel just outside the drawn part exists only where there is a margin; without the
    // check, the wide case would read column -1.
    if (c.drawn.left > 0) {
      EXPECT_EQ(thumb.At(c.drawn.left - 1, 64), 0u);
    }
    if (c.drawn.top > 0) {
      EXPECT_EQ(thumb.At(64, c.drawn.top - 1), 0u);
    }
  }
}

TEST(ExtractIconToPng, PictureGetsAThumbnailTiffItsShellIcon) {
  testing::TempDir dir;
  const raster::Bitmap red = MakePicture(200, 200, [](int, int) { return 0xFFFF0000u; });
  ASSERT_TRUE(SavePng(red.View(), dir / L"red.png"));
  // The TIFF holds the same red picture, so the different outcome below is due to the format and
  // not to the content.
  ASSERT_TRUE(testing::WriteBytes(dir / L"red.tiff", testing::EncodeAs(GUID_ContainerFormatTiff, red)));

  ASSERT_TRUE(ExtractIconToPng(dir / L"red.png", dir / L"red.png.png"));
  const raster::Bitmap thumb = ReadPng(dir / L"red.png.png");
  ASSERT_EQ(thumb.Width(), 128);
  EXPECT_EQ(thumb.At(64, 64), 0xFFFF0000u);

  ASSERT_TRUE(ExtractIconToPng(dir / L"red.tiff", dir / L"red.tiff.png"));
  const raster::Bitmap shell = ReadPng(dir / L"red.tiff.png");
  // Either size is right, depending on whether the shell's jumbo slot holds a large icon or only a
  // 48-pixel one.
  EXPECT_TRUE(shell.Width() == 256 || shell.Width() == 48) << shell.Width();
  // A thumbnail would be red in the middle, so another colour shows that the shell icon was used.
  EXPECT_NE(shell.At(shell.Width() / 2, shell.Height() / 2), 0xFFFF0000u);
}

TEST(ExtractIconToPng, ProgramGetsItsJumboShellIcon) {
  testing::TempDir dir;
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Asks the shell directly first, so that a machine without an icon for this program fails here
  // and not in the extraction.
  UniqueIcon icon = GetShellIcon(self, ShellIconSize::kJumbo);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(ExtractIconToPng(self, dir / L"win_icons.exe.png"));
  const raster::Bitmap png = ReadPng(dir / L"win_icons.exe.png");
  ASSERT_TRUE(png.Width() == 256 || png.Width() == 48) << png.Width();
  EXPECT_EQ(png.Width(), png.Height());
  // A fully transparent file would pass the size checks, so at least one pixel must have some
  // alpha. Both loops end at the first one found.
  bool visible = false;
  for (int y = 0; y < png.Height() && !visible; ++y) {
    for (int x = 0; x < png.Width() && !visible; ++x) visible = raster::AlphaOf(png.At(x, y)) != 0;
  }
  EXPECT_TRUE(visible);
}

TEST(ExtractIconToPng, FailuresLeaveNoTarget) {
  testing::TempDir dir;
  // The name promises a picture but the content is plain text, so the failure comes while the
  // source is being read.
  ASSERT_TRUE(testing::WriteBytes(dir / L"broken.png", "not a picture"));
  EXPECT_FALSE(ExtractIconToPng(dir / L"broken.png", dir / L"broken.png.png"));
  EXPECT_FALSE(FileExists(dir / L"broken.png.png"));
  // A null icon is refused in the same way: false, and no file.
  EXPECT_FALSE(IconToPng(nullptr, dir / L"none.png", ShellIconSize::kJumbo));
  EXPECT_FALSE(FileExists(dir / L"none.png"));
}

}  // namespace
}  // namespace nimbril
