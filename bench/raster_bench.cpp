// The compositor's frame costs: the appear frame through the painter on one core and
// split over two, a jiggle frame, the stack blur and the background refresh.
#include <benchmark/benchmark.h>

#include <string>

#include "appear_frame_fixture.h"
#include "toolkit/raster/background.h"
#include "toolkit/raster/frame_compositor.h"
#include "toolkit/raster/painter.h"
#include "toolkit/raster/stack_blur.h"

namespace nimbril::bench {
namespace {

using namespace nimbril::raster;

// Measures drawing, blurring and background work of the raster toolkit. RecordFrame issues one
// frame's calls against the Canvas interface, so the same sequence serves a Painter working on the
// target and a DrawList that FrameCompositor renders afterwards. The other benchmarks time the
// stack blur and the background cache, once with a new cache per iteration and once with a cache
// that is kept. The runs are registered at the end of the file with their sizes.
void RecordFrame(const AppearFrameFixture& f, Canvas& canvas) {
  canvas.CopyImage(f.background.View(), 0, 0);
  for (const ItemPlacement& p : f.items) {
    canvas.DrawImage(f.shadow.View(), p.shadow, kPageOpacity);
    canvas.DrawImage(f.icon.View(), p.icon, kPageOpacity);
    canvas.DrawMask(f.caption.View(), p.caption, 0xFFFFFFFFu, kPageOpacity);
  }
}

// The fixture and the target are made once; the timed part is the creation of a Painter and the
// drawing of one frame.
void RasterFrame(benchmark::State& state, int w, int h, double rotation) {
  const AppearFrameFixture f(w, h, rotation);
  Bitmap target(w, h);
  for (auto _ : state) {
    Painter painter(target.View());
    RecordFrame(f, painter);
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

// Both recording the list and rendering it are timed, so the cost of the extra step is included.
void RasterFrameTwoCores(benchmark::State& state, int w, int h, double rotation) {
  const AppearFrameFixture f(w, h, rotation);
  Bitmap target(w, h);
  // Created before the loop, so that setting it up does not count towards a frame.
  FrameCompositor compositor(true);
  DrawList list;
  for (auto _ : state) {
    // The list is reused from frame to frame and has to be reset before the next recording.
    list.Reset();
    RecordFrame(f, list);
    compositor.Render(target.View(), target.Bounds(), list);
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

void StackBlurBench(benchmark::State& state, int w, int h, int radius) {
  Bitmap original(w, h);
  // The OR keeps every pixel opaque even where the product of y passes 24 bits, which happens from
  // y = 86 on.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) original.At(x, y) = 0xFF000000u | ((x * 0x010203u) ^ (y * 0x030201u));
  Bitmap b(w, h);
  for (auto _ : state) {
    state.PauseTiming();
    // The blur works in place, so each iteration needs a fresh copy; otherwise it would blur its
    // own result again.
    b = original.Clone();
    state.ResumeTiming();
    StackBlur(b.View(), radius);
    benchmark::DoNotOptimize(b.Row(0));
  }
}

void BackgroundRefresh(benchmark::State& state, int w, int h) {
  const AppearFrameFixture f(w, h);
  // The fixture is const, so a clone is published instead of its own bitmap.
  const SharedBitmap wallpaper = SharedBitmap::Publish(f.background.Clone());
  for (auto _ : state) {
    BackgroundCache cache;  // a fresh cache: the full rebuild on a wallpaper change
    benchmark::DoNotOptimize(cache.Get(wallpaper, true, 30, w, h).Row(0));
  }
}

void CachedBackgroundFrame(benchmark::State& state, int w, int h) {
  const AppearFrameFixture f(w, h);
  const SharedBitmap wallpaper = SharedBitmap::Publish(f.background.Clone());
  // Lives across iterations: the first Get finds it empty, and the later ones repeat the same
  // wallpaper, size and blur arguments.
  BackgroundCache cache;
  Bitmap target(w, h);
  for (auto _ : state) {
    Painter painter(target.View());
    painter.CopyImage(cache.Get(wallpaper, true, 30, w, h).View(), 0, 0);
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

// Runs during static initialisation, so the benchmarks are known before main begins.
const bool registered = [] {
  constexpr double kJiggleDegrees = 2.0;
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("BM_RasterAppearFrame/" + size).c_str(), RasterFrame, w, h, 0.0)
        ->Unit(benchmark::kMillisecond);
    // Wall-clock time is used here because the CPU time of the main thread would leave out work
    // done on a second one.
    benchmark::RegisterBenchmark(("BM_RasterAppearFrameTwoCores/" + size).c_str(),
                                 RasterFrameTwoCores, w, h, 0.0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  // Two degrees per step give turns between -2.8 and 2.8 degrees, as in the pixman jiggle run.
  benchmark::RegisterBenchmark("BM_RasterJiggleFrame/1920x1080", RasterFrame, 1920, 1080,
                               kJiggleDegrees)
      ->Unit(benchmark::kMillisecond);
  // A small picture of 200 x 112 with radius 30, reported in microseconds.
  benchmark::RegisterBenchmark("BM_StackBlur/200x112/30", StackBlurBench, 200, 112, 30)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BackgroundRefresh/1920x1080", BackgroundRefresh, 1920, 1080)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CachedBackgroundFrame/1920x1080", CachedBackgroundFrame, 1920,
                               1080)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace nimbril::bench
