/*
 * Makes opaque bitmaps of the desktop's plain colour or of the desktop as it prints itself.
 * CaptureDesktop finds the desktop windows, hides the icon list while the desktop prints into a
 * memory bitmap of the list's size, then copies the part that overlaps the monitor onto a
 * plain-colour picture. A step that fails gives an empty result, and the scope guard brings the
 * icons back on that path too.
 */
#include "shell/desktop_capture_win.h"

#include <algorithm>

#include "base/handles_win.h"
#include "shell/desktop_windows_win.h"

namespace nimbril {
namespace {

constexpr raster::Pixel kOpaque = 0xFF000000u;

// Hides a visible window for the scope and shows it again afterwards.
class HiddenForScope {
 public:
  explicit HiddenForScope(HWND window) noexcept
      : window_(window), was_visible_(window && IsWindowVisible(window)) {
    if (was_visible_) ShowWindow(window_, SW_HIDE);
  }
  ~HiddenForScope() {
    // SW_SHOWNA shows the list without activating it, so the focus stays where it is. A list that
    // was already hidden, as when the user has turned desktop icons off, stays hidden.
    if (was_visible_) ShowWindow(window_, SW_SHOWNA);
  }
  HiddenForScope(const HiddenForScope&) = delete;
  HiddenForScope& operator=(const HiddenForScope&) = delete;

 private:
  HWND window_;
  bool was_visible_;
};

// A top-down 32-bit DIB section selected into a memory DC.
struct DibCanvas {
  UniqueMemoryDc dc;
  UniqueBitmap bitmap;
  const raster::Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
};

bool MakeDibCanvas(int width, int height, DibCanvas& canvas) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run top-down, so row y starts at pixels + y * width; rows of
  // 32-bit pixels need no padding.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  canvas.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!canvas.bitmap || !bits) return false;
  canvas.dc.reset(CreateCompatibleDC(nullptr));
  if (!canvas.dc) return false;
  // The memory belongs to the bitmap, so this pointer is valid only while the bitmap lives.
  canvas.pixels = static_cast<const raster::Pixel*>(bits);
  canvas.width = width;
  canvas.height = height;
  return true;
}

raster::Pixel DesktopColorPixel() {
  // COLORREF keeps red in the lowest byte while the pixel keeps blue there, so the channels are
  // reordered: RGB(10, 20, 30) becomes 0xFF0A141E.
  const COLORREF c = GetSysColor(COLOR_DESKTOP);
  return kOpaque | (static_cast<raster::Pixel>(GetRValue(c)) << 16) |
         (static_cast<raster::Pixel>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

raster::Bitmap DesktopColorPicture(int width, int height) {
  raster::Bitmap picture(width, height);
  if (!picture.Empty()) picture.Fill(DesktopColorPixel());
  return picture;
}

std::optional<raster::Bitmap> CaptureDesktop(const RECT& monitor) {
  const int width = monitor.right - monitor.left;
  const int height = monitor.bottom - monitor.top;
  if (width <= 0 || height <= 0) return std::nullopt;
  const DesktopWindows& desktop = RefreshDesktopWindows();
  if (!desktop.found()) return std::nullopt;
  // Progman is asked to print even when the view sits in another window; the host stands in only
  // when there is no Progman.
  HWND printed = FindWindowW(L"Progman", nullptr);
  if (!printed) printed = desktop.host;
  // Printing and hiding the icons wait on Explorer; a hung one would hang the launcher.
  if (IsHungAppWindow(printed) || IsHungAppWindow(desktop.icon_list)) return std::nullopt;
  RECT list;
  if (!GetWindowRect(desktop.icon_list, &list)) return std::nullopt;
  const int list_width = list.right - list.left;
  const int list_height = list.bottom - list.top;
  if (list_width <= 0 || list_height <= 0) return std::nullopt;

  DibCanvas canvas;
  if (!MakeDibCanvas(list_width, list_height, canvas)) return std::nullopt;
  {
    const SelectObjectGuard select(canvas.dc.get(), canvas.bitmap.get());
    const HiddenForScope hide_icons(desktop.icon_list);
    if (!PrintWindow(printed, canvas.dc.get(), 0)) return std::nullopt;
  }
  // GDI may batch its drawing, so the queue is flushed before the bitmap's memory is read
  // directly.
  GdiFlush();

  // The print covers the icon list's rectangle; the monitor sees its own part of it.
  raster::Bitmap picture = DesktopColorPicture(width, height);
  if (picture.Empty()) return std::nullopt;
  // The list's origin relative to the monitor, negative when the list starts left of it or above
  // it. For a list from -1920 to 1920 and a monitor from 0 to 1920, dx is -1920, x0 is 0, x1 is
  // min(1920, 1920), and column 0 reads source column 1920.
  const int dx = list.left - monitor.left;
  const int dy = list.top - monitor.top;
  const int x0 = std::max(0, dx);
  const int x1 = std::min(width, dx + list_width);
  for (int y = std::max(0, dy); y < std::min(height, dy + list_height); ++y) {
    const raster::Pixel* src = canvas.pixels + static_cast<std::ptrdiff_t>(y - dy) * list_width;
    raster::Pixel* dst = picture.Row(y);
    // GDI does not maintain the alpha byte, so it is set here.
    for (int x = x0; x < x1; ++x) dst[x] = src[x - dx] | kOpaque;
  }
  return picture;
}

}  // namespace nimbril
