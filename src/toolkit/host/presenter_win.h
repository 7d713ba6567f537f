#pragma once
// Puts the scene's back buffer on a window. An ordinary window gets the changed
// rectangles copied with SetDIBitsToDevice; a per-pixel-alpha window is updated
// whole through UpdateLayeredWindow from a DIB section kept the window's size.
#include <windows.h>

#include <vector>

#include "base/handles_win.h"
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/geometry.h"

namespace nimbril::host {

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Copies the rectangles of the back buffer to the window's client area.
  bool PresentRects(HWND window, const raster::Bitmap& back, const std::vector<IntRect>& rects);
  bool PresentToDc(HDC dc, const raster::Bitmap& back, const IntRect& rect);
  // Updates a layered window from the back buffer with its per-pixel alpha, times
  // the constant alpha (0..255). With a position (screen coordinates) the window
  // moves there in the same update; without one it stays where it is.
  bool PresentLayered(HWND window, const raster::Bitmap& back, BYTE constant_alpha,
                      const POINT* position = nullptr);

 private:
  bool EnsureSection(int width, int height);

  UniqueMemoryDc dc_;
  UniqueBitmap section_;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace nimbril::host
