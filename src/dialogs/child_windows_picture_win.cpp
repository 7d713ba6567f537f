#include "dialogs/child_windows_picture_win.h"

#include <algorithm>
#include <cstring>

#include "base/handles_win.h"

namespace nimbril::dialogs {
namespace {

constexpr raster::Pixel kOpaque = 0xFF000000u;

struct Dib {
  UniqueMemoryDc dc;
  UniqueBitmap bitmap;
  raster::Pixel* pixels = nullptr;
  HGDIOBJ previous = nullptr;

  Dib() = default;
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  ~Dib() {
    if (dc && previous) SelectObject(dc.get(), previous);
  }

  bool Make(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, the bitmap's row order
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc.reset(CreateCompatibleDC(nullptr));
    if (!bitmap || !bits || !dc) return false;
    pixels = static_cast<raster::Pixel*>(bits);
    previous = SelectObject(dc.get(), bitmap.get());
    return true;
  }
};

// The child's rectangle in the dialog's client coordinates, cut to the client area.
RECT ChildRect(HWND dialog, HWND child, int width, int height) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, width);
  r.bottom = std::min<LONG>(r.bottom, height);
  return r;
}

// Bottom of the z-order first, each child before its own children: the order in
// which they cover one another on screen.
void PrintChildren(HWND dialog, HWND parent, Dib& target, int width, int height) {
  for (HWND child = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV)) {
    if (!IsWindowVisible(child)) continue;
    RECT full{};
    GetWindowRect(child, &full);
    const int child_width = full.right - full.left;
    const int child_height = full.bottom - full.top;
    const RECT r = ChildRect(dialog, child, width, height);
    if (child_width <= 0 || child_height <= 0 || r.right <= r.left || r.bottom <= r.top) continue;
    Dib own;
    if (own.Make(child_width, child_height) && PrintWindow(child, own.dc.get(), 0)) {
      POINT origin{full.left, full.top};
      ScreenToClient(dialog, &origin);
      BitBlt(target.dc.get(), r.left, r.top, r.right - r.left, r.bottom - r.top, own.dc.get(), r.left - origin.x,
             r.top - origin.y, SRCCOPY);
      GdiFlush();
      // GDI leaves the alpha byte alone (zero): the control is opaque.
      for (LONG y = r.top; y < r.bottom; ++y) {
        raster::Pixel* row = target.pixels + static_cast<std::ptrdiff_t>(y) * width;
        for (LONG x = r.left; x < r.right; ++x) row[x] |= kOpaque;
      }
    }
    PrintChildren(dialog, child, target, width, height);
  }
}

}  // namespace

raster::Bitmap PictureWithChildWindows(HWND window, const raster::Bitmap& client_picture) {
  const int width = client_picture.Width();
  const int height = client_picture.Height();
  Dib target;
  if (client_picture.Empty() || !target.Make(width, height)) return client_picture.Clone();
  for (int y = 0; y < height; ++y) {
    std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * width, client_picture.Row(y),
                static_cast<std::size_t>(width) * sizeof(raster::Pixel));
  }
  PrintChildren(window, window, target, width, height);
  GdiFlush();
  return raster::Bitmap::FromPremultiplied(target.pixels, width, height, width);
}

}  // namespace nimbril::dialogs
