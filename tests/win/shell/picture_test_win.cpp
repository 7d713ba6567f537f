#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/background_picture_win.h"
#include "shell/desktop_capture_win.h"
#include "shell/dwm_win.h"
#include "shell/picture_decode_win.h"
#include "stand_in_desktop_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using raster::Pixel;

// Writes straight-alpha 0xAARRGGBB pixels as a PNG file through the system's encoder.
bool WritePng(const std::wstring& path, int width, int height, std::vector<std::uint32_t> pixels) {
  const ComApartment com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.put_void()))) {
    return false;
  }
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) {
    return false;
  }
  ComPtr<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) {
    return false;
  }
  ComPtr<IWICBitmapFrameEncode> frame;
  if (FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(width, height))) {
    return false;
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGRA) return false;
  const UINT stride = static_cast<UINT>(width) * 4;
  return SUCCEEDED(frame->WritePixels(height, stride, stride * height,
                                      reinterpret_cast<BYTE*>(pixels.data()))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// Left half one colour, right half another.
std::vector<std::uint32_t> Halves(int width, int height, std::uint32_t left, std::uint32_t right) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = x < width / 2 ? left : right;
  }
  return pixels;
}

TEST(DecodePictureFile, GivesPremultipliedPixelsAtTheFilesSize) {
  TempDir dir;
  const std::wstring file = dir / L"half.png";
  // Opaque red on the left, half-transparent white on the right.
  ASSERT_TRUE(WritePng(file, 6, 3, Halves(6, 3, 0xFFFF0000u, 0x80FFFFFFu)));
  const auto bitmap = DecodePictureFile(file);
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Width(), 6);
  ASSERT_EQ(bitmap->Height(), 3);
  EXPECT_EQ(bitmap->At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(bitmap->At(2, 2), 0xFFFF0000u);
  EXPECT_EQ(bitmap->At(5, 1), 0x80808080u);
}

TEST(DecodePictureFile, RefusesMissingAndDamagedFiles) {
  TempDir dir;
  EXPECT_FALSE(DecodePictureFile(dir / L"missing.png"));
  EXPECT_FALSE(DecodePictureFile(L""));
  const std::wstring junk = dir / L"junk.png";
  ASSERT_TRUE(WriteBytes(junk, "\x89PNG\r\n\x1a\n this is not a picture"));
  EXPECT_FALSE(DecodePictureFile(junk));
  EXPECT_FALSE(DecodePictureFileScaled(junk, 10, 10));
  const std::wstring truncated = dir / L"truncated.png";
  ASSERT_TRUE(WritePng(dir / L"whole.png", 64, 64, Halves(64, 64, 0xFF0000FFu, 0xFF00FF00u)));
  const std::string whole = ReadBytes(dir / L"whole.png");
  ASSERT_TRUE(WriteBytes(truncated, whole.substr(0, whole.size() / 3)));
  EXPECT_FALSE(DecodePictureFile(truncated));
}

TEST(DecodePictureFileScaled, ScalesToTheRequestedSize) {
  TempDir dir;
  const std::wstring file = dir / L"big.png";
  ASSERT_TRUE(WritePng(file, 400, 200, Halves(400, 200, 0xFF0000FFu, 0xFFFFFF00u)));
  const auto small = DecodePictureFileScaled(file, 40, 10);
  ASSERT_TRUE(small);
  ASSERT_EQ(small->Width(), 40);
  ASSERT_EQ(small->Height(), 10);
  EXPECT_EQ(small->At(2, 5), 0xFF0000FFu);
  EXPECT_EQ(small->At(37, 5), 0xFFFFFF00u);
  EXPECT_FALSE(DecodePictureFileScaled(file, 0, 10));
}

struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean MeanColor(const raster::Bitmap& bitmap) {
  Mean m;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Pixel p = bitmap.At(x, y);
      m.r += (p >> 16) & 0xFF;
      m.g += (p >> 8) & 0xFF;
      m.b += p & 0xFF;
    }
  }
  const double n = static_cast<double>(bitmap.Width()) * bitmap.Height();
  return {m.r / n, m.g / n, m.b / n};
}

bool AllOpaque(const raster::Bitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (raster::AlphaOf(bitmap.At(x, y)) != 255) return false;
    }
  }
  return true;
}

TEST(LoadBackgroundPicture, UsesTheCustomPictureAtTheMonitorSize) {
  TempDir dir;
  const std::wstring file = dir / L"custom.png";
  ASSERT_TRUE(WritePng(file, 64, 36, Halves(64, 36, 0xFFFF0000u, 0xFF0000FFu)));
  const RECT monitor{100, 50, 420, 230};
  const auto result = LoadBackgroundPicture({true, file, monitor});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->source, BackgroundSource::kCustomPicture);
  ASSERT_EQ(result->picture.Width(), 320);
  ASSERT_EQ(result->picture.Height(), 180);
  EXPECT_EQ(result->picture.At(10, 90), 0xFFFF0000u);
  EXPECT_EQ(result->picture.At(310, 90), 0xFF0000FFu);
  EXPECT_TRUE(AllOpaque(result->picture));
}

TEST(LoadBackgroundPicture, TransparentPartsOfAPictureShowTheDesktopColour) {
  TempDir dir;
  const std::wstring file = dir / L"clear.png";
  ASSERT_TRUE(WritePng(file, 8, 8, Halves(8, 8, 0x00000000u, 0x00000000u)));
  const auto result = LoadBackgroundPicture({true, file, {0, 0, 16, 16}});
  ASSERT_TRUE(result);
  const COLORREF c = GetSysColor(COLOR_DESKTOP);
  EXPECT_EQ(result->picture.At(3, 3),
            0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

TEST(LoadBackgroundPicture, FallsBackWhenTheCustomPictureIsMissingOrUnreadable) {
  TempDir dir;
  const std::wstring junk = dir / L"junk.jpg";
  ASSERT_TRUE(WriteBytes(junk, "not a jpeg"));
  for (const std::wstring& file : {dir / L"missing.png", junk}) {
    const auto result = LoadBackgroundPicture({true, file, {0, 0, 64, 32}});
    ASSERT_TRUE(result);
    EXPECT_NE(result->source, BackgroundSource::kCustomPicture);
    EXPECT_EQ(result->picture.Width(), 64);
    EXPECT_EQ(result->picture.Height(), 32);
    EXPECT_TRUE(AllOpaque(result->picture));
  }
  EXPECT_FALSE(LoadBackgroundPicture({false, L"", {10, 10, 10, 40}}));
}

TEST(CaptureDesktop, PrintsTheDesktopWithoutItsIcons) {
  const StandInDesktop desktop = MakeStandInDesktop(L"Progman", RGB(0, 160, 0));
  // The icon list paints red; none of it may show in the capture.
  ListView_SetBkColor(desktop.icon_list, RGB(255, 0, 0));
  ListView_SetTextBkColor(desktop.icon_list, RGB(255, 0, 0));
  PumpFor(std::chrono::milliseconds(100));
  const RECT monitor = PrimaryMonitorRect();
  const auto picture = CaptureDesktop(monitor);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), monitor.right - monitor.left);
  ASSERT_EQ(picture->Height(), monitor.bottom - monitor.top);
  const Mean mean = MeanColor(*picture);
  EXPECT_NEAR(mean.r, 0, 1);
  EXPECT_NEAR(mean.g, 160, 1);
  EXPECT_NEAR(mean.b, 0, 1);
  EXPECT_TRUE(AllOpaque(*picture));
  EXPECT_TRUE(IsWindowVisible(desktop.icon_list)) << "the icons come back after the capture";

  if (IsVistaOrLater()) {
    const auto background = LoadBackgroundPicture({false, L"", monitor});
    ASSERT_TRUE(background);
    EXPECT_EQ(background->source, BackgroundSource::kDesktopCapture);
    EXPECT_NEAR(MeanColor(background->picture).g, 160, 1);
  }
}

TEST(CaptureDesktop, FailsWithoutADesktop) {
  EXPECT_FALSE(CaptureDesktop(PrimaryMonitorRect()));
  EXPECT_FALSE(CaptureDesktop({0, 0, 0, 0}));
}

}  // namespace
}  // namespace nimbril::testing
