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
#include "stand_in_desktop_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using raster::Pixel;

// Writes straight-alpha 0xAARRGGBB pixels as a PNG file through the system's encoder.
bool WritePng(const std::wstring& path, int width, int height, std::vector<std::uint32_t> pixels) {
  // Declared first so that it is destroyed last: the COM pointers below must be released before
  // the apartment closes.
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
  // The encoder may replace the format with the nearest one it supports. Anything but BGRA would
  // be written with the wrong layout, since a 0xAARRGGBB value lies in memory as B, G, R, A.
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGRA) return false;
  const UINT stride = static_cast<UINT>(width) * 4;
  // The frame must be committed before the encoder; the file is complete only after both.
  return SUCCEEDED(frame->WritePixels(height, stride, stride * height,
                                      reinterpret_cast<BYTE*>(pixels.data()))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// Left half one colour, right half another.
std::vector<std::uint32_t> Halves(int width, int height, std::uint32_t left, std::uint32_t right) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // The left half has width / 2 columns rounded down, so 400 gives columns 0 to 199 and an odd
    // width leaves the extra column to the right.
    for (int x = 0; x < width; ++x) pixels[y * width + x] = x < width / 2 ? left : right;
  }
  return pixels;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};
// Adds up each channel over the whole bitmap and divides by the pixel count, so the bitmap must
// not be empty.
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
  ASSERT_TRUE(WritePng(file, 400, 200, Halves(400, 200, 0xFFFF0000u, 0xFF0000FFu)));
  const RECT monitors[] = {
      {100, 50, 900, 450},  // larger: stretched
      {0, 0, 40, 10},       // smaller, other aspect: shrunk
      {-400, 0, 0, 200},    // the picture's own size, left of the primary monitor
  };
  for (const RECT& monitor : monitors) {
    // The size comes from the differences of the edges, so monitors with negative coordinates work
    // too: -400 to 0 is 400 wide.
    const int width = monitor.right - monitor.left;
    const int height = monitor.bottom - monitor.top;
    const auto result = LoadBackgroundPicture({true, file, monitor});
    ASSERT_TRUE(result) << width << "x" << height;
    EXPECT_EQ(result->source, BackgroundSource::kCustomPicture);
    ASSERT_EQ(result->picture.Width(), width);
    ASSERT_EQ(result->picture.Height(), height);
    // Samples one column in from each side, because scaling may blend the two colours around the
    // middle. For the 40 wide monitor these are columns 1 and 38.
    EXPECT_EQ(result->picture.At(1, height / 2), 0xFFFF0000u) << width << "x" << height;
    EXPECT_EQ(result->picture.At(width - 2, height / 2), 0xFF0000FFu) << width << "x" << height;
    EXPECT_TRUE(AllOpaque(result->picture));
  }
}

TEST(LoadBackgroundPicture, TranslucentPartsOfAPictureShowTheDesktopColour) {
  const COLORREF desk = GetSysColor(COLOR_DESKTOP);
  // Listed as blue, green, red, so index ch matches the channel at bit 8 * ch of a pixel.
  const unsigned desk_channels[3] = {GetBValue(desk), GetGValue(desk), GetRValue(desk)};
  struct Case {
    std::uint32_t straight;  // the file's pixel
    unsigned alpha;
    unsigned value;          // of each colour channel
  };
  const Case cases[] = {{0x00000000u, 0, 0}, {0x80FFFFFFu, 0x80, 0xFF}, {0xFF336699u, 0xFF, 0}};
  TempDir dir;
  for (const Case& c : cases) {
    const std::wstring file = dir / L"translucent.png";
    ASSERT_TRUE(WritePng(file, 8, 8, Halves(8, 8, c.straight, c.straight)));
    const auto result = LoadBackgroundPicture({true, file, {0, 0, 8, 8}});
    ASSERT_TRUE(result);
    const Pixel p = result->picture.At(3, 3);
    EXPECT_EQ(raster::AlphaOf(p), 255);
    for (int ch = 0; ch < 3; ++ch) {
      // Opaque pixels keep the channel of the file, so the table's value is not used for them.
      // Otherwise the channel is first multiplied by alpha with rounding: 255 at alpha 128 gives
      // (32640 + 127) / 255 = 128.
      const unsigned file_channel = c.alpha == 0xFF ? (c.straight >> (8 * ch)) & 0xFF
                                                    : (c.value * c.alpha + 127) / 255;
      // The desktop colour fills what alpha leaves open. With 128 from the file and a desktop
      // channel of 100 this is 128 + 100 * 127 / 255, about 177.8.
      const double expected = file_channel + desk_channels[ch] * (255.0 - c.alpha) / 255.0;
      EXPECT_NEAR(static_cast<double>((p >> (8 * ch)) & 0xFF), expected, 1.5)
          << std::hex << c.straight << " channel " << ch;
    }
  }
}

TEST(LoadBackgroundPicture, FallsBackWhenTheCustomPictureIsMissingOrUnreadable) {
  TempDir dir;
  const std::wstring junk = dir / L"junk.jpg";
  ASSERT_TRUE(WriteBytes(junk, "not a jpeg"));
  const std::wstring bad_png = dir / L"junk.png";
  // The text starts with the eight signature bytes of a PNG file, so the file passes for one until
  // its contents are decoded.
  ASSERT_TRUE(WriteBytes(bad_png, "\x89PNG\r\n\x1a\n this is not a picture"));
  ASSERT_TRUE(WritePng(dir / L"whole.png", 64, 64, Halves(64, 64, 0xFF0000FFu, 0xFF00FF00u)));
  const std::string whole = ReadBytes(dir / L"whole.png");
  const std::wstring truncated = dir / L"truncated.png";
  // Keeps the first third of a valid file, so decoding begins with good data and then runs out.
  ASSERT_TRUE(WriteBytes(truncated, whole.substr(0, whole.size() / 3)));
  for (const std::wstring& file : {dir / L"missing.png", junk, bad_png, truncated, std::wstring()}) {
    const auto result = LoadBackgroundPicture({true, file, {0, 0, 64, 32}});
    ASSERT_TRUE(result);
    // The source that takes over depends on the machine, so the test only rules out the custom
    // picture and checks size and opacity.
    EXPECT_NE(result->source, BackgroundSource::kCustomPicture);
    EXPECT_EQ(result->picture.Width(), 64);
    EXPECT_EQ(result->picture.Height(), 32);
    EXPECT_TRUE(AllOpaque(result->picture));
  }
  // Left and right are both 10, so the monitor has no width and there is no picture to return.
  EXPECT_FALSE(LoadBackgroundPicture({false, L"", {10, 10, 10, 40}}));
}

TEST(CaptureDesktop, PrintsTheDesktopWithoutItsIcons) {
  const StandInDesktop desktop = MakeStandInDesktop(L"Progman", RGB(0, 160, 0));
  // The icon list paints red; none of it may show in the capture.
  ListView_SetBkColor(desktop.icon_list, RGB(255, 0, 0));
  ListView_SetTextBkColor(desktop.icon_list, RGB(255, 0, 0));
  // Handles messages for a moment so that the windows can paint their new colours before the
  // capture.
  PumpFor(std::chrono::milliseconds(100));
  const RECT monitor = PrimaryMonitorRect();
  const auto picture = CaptureDesktop(monitor);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), monitor.right - monitor.left);
  ASSERT_EQ(picture->Height(), monitor.bottom - monitor.top);
  const Mean mean = MeanColor(*picture);
  // The mean covers the whole monitor, and red over just 1% of it would already raise this to
  // 2.55, beyond the tolerance.
  EXPECT_NEAR(mean.r, 0, 1);
  EXPECT_NEAR(mean.g, 160, 1);
  EXPECT_NEAR(mean.b, 0, 1);
  EXPECT_TRUE(AllOpaque(*picture));
  EXPECT_TRUE(IsWindowVisible(desktop.icon_list)) << "the icons come back after the capture";

  // The desktop capture is expected as the source only from Vista on, so this part is left out on
  // older systems.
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
