// One tmDrag tick as the launcher runs it: the drag window, showing a dragged
// icon's picture, is moved to the pointer without a redraw. Reports the median and
// the 10th and 90th percentiles of 2000 ticks, the window swinging across the screen.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "dialogs/drag_icon_form_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril {
namespace {

constexpr int kTicks = 2000;
constexpr int kPictureSide = 132;  // a 60 px icon's layer
constexpr int kWindowSide = 145;   // 1.1 times that

int Run() {
  dialogs::DragIconWindow window;
  dialogs::TfrmDragIcon* form = window.Get();
  if (!form) {
    std::fprintf(stderr, "no drag window\n");
    return 1;
  }
  raster::Bitmap picture(kPictureSide, kPictureSide);
  picture.Fill(raster::Premultiply(0xC0E01010u));
  form->SetSceneOpacity(0.7f);
  form->SetPicture(raster::SharedBitmap::Publish(std::move(picture)));
  form->ShowAt(POINT{960, 540}, kWindowSide);
  std::vector<double> micros;
  micros.reserve(kTicks);
  for (int i = 0; i < kTicks; ++i) {
    const POINT to{200 + (i * 37) % 1500, 200 + (i * 23) % 600};
    const auto start = std::chrono::steady_clock::now();
    form->MoveTo(to);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  form->Hide();
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
  std::printf("tmDrag tick (move the drag window): median %.1f us, p10 %.1f us, p90 %.1f us over %d ticks\n",
              at(0.5), at(0.1), at(0.9), kTicks);
  return 0;
}

}  // namespace
}  // namespace nimbril

int wmain() { return nimbril::Run(); }
