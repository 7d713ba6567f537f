// One frame of the dialog close animation: every pixel of the dialog moved along
// its ray towards the close button (one square root each), the button on top.
#include <benchmark/benchmark.h>

#include "dialogs/close_animation.h"

namespace {

using namespace nimbril;

void BM_CloseAnimationFrame(benchmark::State& state) {
  constexpr int width = 800;
  constexpr int height = 600;
  raster::Bitmap form_image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) form_image.At(x, y) = 0xFF000000u | static_cast<raster::Pixel>(x * 7 + y * 13);
  raster::Bitmap icon(16, 16);
  icon.Fill(0xFFC04040u);
  const IntRect form = IntRect::FromSize(560, 240, width, height);
  const dialogs::CloseAnimationLayout layout = dialogs::LayOutCloseAnimation(form, 16, 15, 16, 16);
  const raster::Bitmap source = dialogs::PrepareCloseSource(form_image, form, layout);
  raster::Bitmap canvas(source.Width(), source.Height());
  // Halfway through the collapse.
  const int radius = dialogs::CollapseRadius(layout.radius_limit, 0.5);
  for (auto _ : state) {
    dialogs::RenderCloseFrame(source, icon, layout, radius, canvas);
    benchmark::DoNotOptimize(canvas.Row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CloseAnimationFrame)->Name("BM_CloseAnimationFrame/800x600")->Unit(benchmark::kMillisecond);

}  // namespace
