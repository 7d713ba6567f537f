/*
 * Copies a finished bitmap to the screen in one of two ways. PresentRects opens the window's DC
 * once and sends each rectangle through PresentToDc. PresentLayered copies the whole bitmap into a
 * DIB section, which EnsureSection keeps between calls, and hands that to the system with its
 * alpha; only this way uses the members.
 */
#include "toolkit/host/presenter_win.h"

#include <cstring>

namespace nimbril::host {

namespace {

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = width;
  // A negative height marks the first row in memory as the top one; a positive one would show the
  // picture upside down.
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  return bmi;
}

}  // namespace

bool Presenter::PresentToDc(HDC dc, const raster::Bitmap& back, const IntRect& rect) {
  const IntRect r = Intersect(rect, IntRect{0, 0, back.Width(), back.Height()});
  if (!dc || r.Empty()) return false;
  // The rows are described from the rectangle's first one on, so the top-down
  // scan-line arithmetic of SetDIBitsToDevice never comes into play.
  const BITMAPINFO bmi = TopDownInfo(static_cast<int>(back.Stride()), r.Height());
  // The stride stands in as the bitmap's width, so rows step correctly past any padding. For (10,
  // 20)-(110, 70) the pointer starts at row 20, the header says 50 rows, and x = 10 remains the
  // source offset.
  const raster::Pixel* first = back.Row(r.top);
  return SetDIBitsToDevice(dc, r.left, r.top, r.Width(), r.Height(), r.left, 0, 0, r.Height(), first,
                           &bmi, DIB_RGB_COLORS) != 0;
}

bool Presenter::PresentRects(HWND window, const raster::Bitmap& back,
                             const std::vector<IntRect>& rects) {
  WindowDc dc(window);
  if (!dc.get()) return false;
  bool ok = true;
  // The call stands before ok, so a failed rectangle does not keep the later ones from being
  // copied.
  for (const IntRect& r : rects) ok = PresentToDc(dc.get(), back, r) && ok;
  return ok;
}

bool Presenter::EnsureSection(int width, int height) {
  if (section_ && width_ == width && height_ == height) return true;
  if (!dc_) dc_.reset(CreateCompatibleDC(nullptr));
  if (!dc_) return false;
  // bits_ points into the section's memory and dies with it, so both are cleared together.
  section_.reset();
  bits_ = nullptr;
  const BITMAPINFO bmi = TopDownInfo(width, height);
  section_.reset(CreateDIBSection(dc_.get(), &bmi, DIB_RGB_COLORS, &bits_, nullptr, 0));
  if (!section_ || !bits_) {
    section_.reset();
    width_ = height_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool Presenter::PresentLayered(HWND window, const raster::Bitmap& back, BYTE constant_alpha,
                               const POINT* position) {
  if (back.Empty() || !EnsureSection(back.Width(), back.Height())) return false;
  auto* dst = static_cast<raster::Pixel*>(bits_);
  const std::size_t row_bytes = static_cast<std::size_t>(width_) * sizeof(raster::Pixel);
  // Rows go one by one because the bitmap's stride may exceed its width, while 32-bit section rows
  // have no padding.
  for (int y = 0; y < height_; ++y) std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * width_, back.Row(y), row_bytes);
  GdiFlush();

  SelectObjectGuard select(dc_.get(), section_.get());
  SIZE size{width_, height_};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, constant_alpha, AC_SRC_ALPHA};
  POINT destination = position ? *position : POINT{};
  // The update moves and resizes the window itself, which tells it so.
  return UpdateLayeredWindow(window, nullptr, position ? &destination : nullptr, &size, dc_.get(), &origin, 0,
                             &blend, ULW_ALPHA) != FALSE;
}

}  // namespace nimbril::host
