/*
 * Checks the picture encoder and decoder with small generated bitmaps, in memory and through files
 * on disk. Known pixels are encoded, decoded again and compared at chosen points instead of over
 * the whole area. Failure shows in two ways: the decoding functions return an empty optional,
 * while LoadPicture turns the same failure into a 1x1 bitmap of value 0.
 */
#include <gtest/gtest.h>
#include <wincodec.h>

#include "support/icon_fixtures_win.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

using testing::EncodeAs;
using testing::MakePicture;

// Pixels are 0xAARRGGBB. The round trip probes the four quarters: (0, 0) is red, (15, 0) green,
// (0, 15) blue, and (15, 15) and (9, 9) both give 0x80FFFFFF, which shows that alpha survives.
std::uint32_t Quadrants(int x, int y) {
  if (y < 8) return x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
  return x < 8 ? 0xFF0000FFu : 0x80FFFFFFu;  // one half-transparent quarter
}

TEST(ImageCodec, PngRoundTripKeepsPixelsAndAlpha) {
  const raster::Bitmap original = MakePicture(16, 16, Quadrants);
  const std::optional<std::string> png = EncodePng(original.View());
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->substr(1, 3), "PNG");
  const std::optional<raster::Bitmap> decoded = DecodeImage(*png);
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->Width(), 16);
  ASSERT_EQ(decoded->Height(), 16);
  for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {9, 9}}) {
    EXPECT_EQ(decoded->At(x, y), original.At(x, y)) << x << "," << y;
  }
}

TEST(ImageCodec, DecodesTheOtherContainers) {
  const raster::Bitmap original = MakePicture(16, 16, [](int x, int y) {
    return x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
  });
  struct Case {
    const char* name;
    GUID container;
  };
  const Case cases[] = {{"bmp", GUID_ContainerFormatBmp},
                        {"tiff", GUID_ContainerFormatTiff},
                        {"jpeg", GUID_ContainerFormatJpeg},
                        {"gif", GUID_ContainerFormatGif}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes =
        IsEqualGUID(c.container, GUID_ContainerFormatGif)
            ? testing::MakeTwoColourGif(16, 16, 0xFF0000u, 0x0000FFu, [](int x, int) { return x < 8; })
            : EncodeAs(c.container, original);
    ASSERT_FALSE(bytes.empty());
    const std::optional<raster::Bitmap> decoded = DecodeImage(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Width(), 16);
    // Lossy containers still keep the two halves apart.
    const raster::Pixel left = decoded->At(2, 8);
    // Columns 2 and 13 keep away from the colour change at x = 8, where lossy compression may
    // blend the halves. The limits of 200 and 60 allow for rounding but still fail if red and blue
    // are swapped.
    const raster::Pixel right = decoded->At(13, 8);
    EXPECT_EQ(raster::AlphaOf(left), 255);
    EXPECT_GT((left >> 16) & 0xFF, 200u);
    EXPECT_LT(left & 0xFF, 60u);
    EXPECT_GT(right & 0xFF, 200u);
    EXPECT_LT((right >> 16) & 0xFF, 60u);
  }
}

TEST(ImageCodec, IconFileGivesItsLargestImage) {
  // The 48 px image stands between the smaller ones, so picking the first or the last entry would
  // fail.
  const std::string ico = testing::MakeIcoFile({{16, 0xFFFF0000u}, {48, 0xFF00FF00u}, {32, 0xFF0000FFu}});
  const std::optional<raster::Bitmap> decoded = DecodeImage(ico);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->Width(), 48);
  EXPECT_EQ(decoded->At(20, 20), 0xFF00FF00u);
}

TEST(ImageCodec, LargePicturesAreScaledDownWhileDecoding) {
  const raster::Bitmap wide = MakePicture(400, 100, [](int, int) { return 0xFF336699u; });
  // With a limit of 200 the picture is halved and keeps its ratio: 400x100 becomes 200x50.
  const std::optional<raster::Bitmap> decoded = DecodeImage(*EncodePng(wide.View()), 200);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->Width(), 200);
  EXPECT_EQ(decoded->Height(), 50);
  EXPECT_EQ(decoded->At(100, 25), 0xFF336699u);
}

// A PNG whose header claims the given size, with a correct header checksum but no
// image data behind it.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  const raster::Bitmap one = MakePicture(1, 1, [](int, int) { return 0xFFFFFFFFu; });
  std::string png = *EncodePng(one.View());
  // PNG stores numbers with the high byte first: 100000 is 0x000186A0 and is written as 00 01 86
  // A0. The width sits at offset 16, after the 8-byte signature and the chunk's 4-byte length and
  // 4-byte type.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  // The IHDR checksum covers its type and data (bytes 12..28).
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<std::uint8_t>(png[i]);
    // Bitwise CRC-32: 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  // The checksum is stored inverted. With a wrong one a decoder could reject the file for that
  // reason, and the size cases would prove nothing.
  put32(29, ~crc);
  return png;
}

TEST(ImageCodec, BrokenInputGivesNothingAndLoadPictureAnEmptyPixel) {
  const raster::Bitmap picture = MakePicture(32, 32, Quadrants);
  const std::string png = *EncodePng(picture.View());
  struct Case {
    const char* name;
    std::string bytes;
  };
  // At 4 bytes a pixel, 100000x100000 would need 40 GB, so that case has to be refused from the
  // header.
  const Case cases[] = {
      {"zero bytes", ""},
      {"truncated", png.substr(0, png.size() / 2)},
      {"signature only", png.substr(0, 8)},
      {"not a picture", "hello, this is text and not a picture at all"},
      {"absurd dimensions", PngHeaderOnly(100000, 100000)},
      {"zero width", PngHeaderOnly(0, 10)},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeImage(c.bytes).has_value());
    const std::wstring file = dir / L"broken.png";
    ASSERT_TRUE(testing::WriteBytes(file, c.bytes));
    const raster::Bitmap shown = LoadPicture(file);
    EXPECT_EQ(shown.Width(), 1);
    EXPECT_EQ(shown.Height(), 1);
    EXPECT_EQ(shown.At(0, 0), 0u);
  }
  const raster::Bitmap missing = LoadPicture(dir / L"no such file.png");
  EXPECT_EQ(missing.Width(), 1);
}

TEST(ImageCodec, SavePngWritesAWholeFileOrLeavesTheOldOne) {
  testing::TempDir dir;
  const std::wstring file = dir / L"out.png";
  const raster::Bitmap picture = MakePicture(8, 8, Quadrants);
  ASSERT_TRUE(SavePng(picture.View(), file));
  const std::optional<raster::Bitmap> back = DecodeImageFile(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->At(1, 1), picture.At(1, 1));

  // The old bytes are read before two saves that must fail, one with an empty view and one into a
  // folder that does not exist. The last comparison shows that out.png kept its content.
  const std::string before = testing::ReadBytes(file);
  EXPECT_FALSE(SavePng(raster::ConstBitmapView{}, file));
  EXPECT_FALSE(SavePng(picture.View(), dir / L"missing folder\\out.png"));
  EXPECT_EQ(testing::ReadBytes(file), before);
}

}  // namespace
}  // namespace nimbril
