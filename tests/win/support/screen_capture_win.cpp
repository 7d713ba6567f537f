/*
 * Copies the primary screen into memory once, so that several checks judge the same moment. The
 * constructor does all the GDI work; the other methods only read the stored pixels. Boxes leave
 * out their right and bottom edges and must lie within the screen, because At() checks no bounds.
 */
#include "support/screen_capture_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "base/handles_win.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::testing {

Rgb ToRgb(std::uint32_t c) {
  return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
          static_cast<int>(c & 0xFF)};
}

int MaxChannelDiff(std::uint32_t a, std::uint32_t b) {
  const Rgb x = ToRgb(a), y = ToRgb(b);
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

ScreenCapture::ScreenCapture() {
  width_ = GetSystemMetrics(SM_CXSCREEN);
  height_ = GetSystemMetrics(SM_CYSCREEN);
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  WindowDc screen(nullptr);
  const UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  // A negative height stores the top row first, which is the order At() counts in.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // A failed setup leaves every pixel 0 while the size stays that of the screen.
  if (!memory || !dib || !bits) return;
  const SelectObjectGuard select(memory.get(), dib.get());
  BitBlt(memory.get(), 0, 0, width_, height_, screen.get(), 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; it has to be done before the bits are read directly.
  GdiFlush();
  const auto* src = static_cast<const std::uint32_t*>(bits);
  // The top byte carries no colour, and left in place it would upset the exact comparison with
  // Fill().
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = src[i] & 0xFFFFFF;
}

bool ScreenCapture::Bright(std::uint32_t c) {
  return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) > 150;
}

std::optional<double> ScreenCapture::BrightCentreX(int left, int top, int right, int bottom) const {
  // The limits start crossed, so an empty box or one without bright pixels ends with max_x below
  // min_x.
  int min_x = right, max_x = left - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (Bright(At(x, y))) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
    }
  }
  if (max_x < min_x) return std::nullopt;
  // Pixel x covers x to x + 1, so bright columns 10 to 13 have their centre at 12.0.
  return (min_x + max_x + 1) / 2.0;
}

bool ScreenCapture::OnlyFill(int left, int top, int right, int bottom) const {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (At(x, y) != Fill()) return false;
    }
  }
  return true;
}

bool ScreenCapture::SaveBmp(const std::wstring& path) const {
  return WriteBytes(path, Bmp(width_, height_, [&](int x, int y) { return ToRgb(At(x, y)); }));
}

bool ScreenCapture::SavePng(const std::wstring& path) const {
  raster::Bitmap picture(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) picture.At(x, y) = 0xFF000000u | At(x, y);
  }
  return nimbril::SavePng(picture.View(), path);
}

}  // namespace nimbril::testing
