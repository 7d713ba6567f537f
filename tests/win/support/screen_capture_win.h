#pragma once
// The whole screen caught at one moment, for tests that check what a user sees.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/bmp_file_win.h"

namespace nimbril::testing {

Rgb ToRgb(std::uint32_t color);
// The largest difference of any one channel between two 0x00RRGGBB colours.
int MaxChannelDiff(std::uint32_t a, std::uint32_t b);

// The screen as 0x00RRGGBB, row by row from the top.
class ScreenCapture {
 public:
  ScreenCapture();

  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Where nothing is drawn the background shows: a plain desktop colour here, since
  // the virtual desktop has no wallpaper. The top-right corner is never covered.
  std::uint32_t Fill() const { return At(width_ - 1, 0); }
  static bool Bright(std::uint32_t c);
  // Horizontal centre of the bright pixels inside the box, or nullopt when none.
  std::optional<double> BrightCentreX(int left, int top, int right, int bottom) const;
  // True when the box shows nothing but Fill().
  bool OnlyFill(int left, int top, int right, int bottom) const;

  // For a person to look at.
  bool SaveBmp(const std::wstring& path) const;
  bool SavePng(const std::wstring& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace nimbril::testing
