// Frames of the launcher's scene built with the real scene code: the appear
// effect, a page slide, edit mode's jiggle and an idle frame. Same pictures and
// placements as the compositor and pixman benchmarks in appear_frame_fixture.h.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appear_frame_fixture.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::bench {
namespace {

using namespace nimbril::scene;

// The benchmark loops call the compositor themselves, so a frame request needs no answer here.
// RunMessagesUntil returns at once without testing its predicate, so nothing in this scene can
// wait through it.
class NullHost final : public SceneHost {
 public:
  void RequestFrame() override {}
  void SetPointerCapture(bool) override {}
  void SetCursor(Cursor) override {}
  void RunMessagesUntil(const std::function<bool()>&) override {}
};

// Publishes a clone, so the fixture's own bitmap stays as it was.
raster::SharedBitmap Share(const raster::Bitmap& b) { return raster::SharedBitmap::Publish(b.Clone()); }

// The launcher's tree: background image, pages container, page layers with
// item layers holding shadow, icon and caption.
struct LauncherScene {
  // Builds the whole tree and draws it once. Members are initialised in the order they are
  // declared, so the clock and host exist before the scene that takes them, and the scene before
  // its compositor.
  LauncherScene(int w, int h, int pages, bool parallel) : fixture(w, h), scene(clock, &host), compositor(scene, parallel) {
    scene.SetSize(w, h);
    scene.SetGlyphSource(&glyphs);
    // Sizes below are written for a 1920 wide screen and scaled from there: at 3840 k is 2, and a
    // 200 by 170 cell becomes 400 by 340.
    const double k = w / 1920.0;
    ImageNode& bg = scene.Root().Add<ImageNode>(PositionMode::Centre);
    bg.SetSize(static_cast<float>(w), static_cast<float>(h));
    bg.SetPosition(w / 2.0f, h / 2.0f);
    bg.SetBitmap(Share(fixture.background));
    bg.SetOpaque(true);
    bg.SetHitTest(false);
    // Published once and handed to every item on every page, so the items do not each carry a copy
    // made here.
    const auto shadow = Share(fixture.shadow);
    const auto icon = Share(fixture.icon);

    container = &scene.Root().Add<Node>(PositionMode::Centre);
    container->SetSize(static_cast<float>(w * pages), static_cast<float>(h));
    // The position is the middle of all pages together. With two pages at 1920 the container is
    // 3840 wide and centred at 1920, which puts its left edge at 0.
    container->SetPosition(w * pages / 2.0f, h / 2.0f);
    const float cell_w = static_cast<float>(200 * k), cell_h = static_cast<float>(170 * k);
    // Centres the grid on the page, with the height taken as five rows. At 1920x1080 five rows of
    // 170 make 850, which leaves 115 above and below.
    const float left = (w - kColumns * cell_w) / 2, top = (h - 5 * cell_h) / 2;
    FontSpec font;
    font.size_px = static_cast<float>(12 * k);
    for (int p = 0; p < pages; ++p) {
      Node& page = container->Add<Node>(PositionMode::Centre);
      page.SetBounds(static_cast<float>(p * w), 0, static_cast<float>(w), static_cast<float>(h));
      page.SetHitTest(false);
      page_layers.push_back(&page);
      for (int i = 0; i < kItemCount; ++i) {
        Node& item = page.Add<Node>(PositionMode::Centre);
        // Items fill the page row by row: the remainder gives the column, the quotient the row.
        item.SetBounds(left + (i % kColumns) * cell_w, top + (i / kColumns) * cell_h, cell_w, cell_h);
        item.SetHitTest(false);
        ImageNode& s = item.Add<ImageNode>();
        s.SetBounds(static_cast<float>(40 * k), static_cast<float>(10 * k), static_cast<float>(120 * k),
                    static_cast<float>(120 * k));
        s.SetBitmap(shadow);
        s.SetMode(ImageMode::Fit);
        ImageNode& ic = item.Add<ImageNode>();
        ic.SetBounds(static_cast<float>(70 * k), static_cast<float>(35 * k), static_cast<float>(60 * k),
                     static_cast<float>(60 * k));
        ic.SetBitmap(icon);
        TextNode& caption = item.Add<TextNode>();
        caption.SetBounds(static_cast<float>(45 * k), static_cast<float>(130 * k), static_cast<float>(110 * k),
                          static_cast<float>(22 * k));
        caption.SetFont(font);
        caption.SetHAlign(TextAlign::Center);
        caption.SetTrimming(Trimming::EllipsisPath);
        // Captions differ within a page, but the numbers start again on the next one.
        caption.SetText(L"Application " + std::to_wstring(i));
        items.push_back(&item);
      }
    }
    // The first frame has the whole new tree to draw, so it is rendered here, before any benchmark
    // starts timing.
    Frame();
  }

  // Moves the clock on by a sixtieth of a second first, so each frame is rendered at a later time
  // than the one before.
  FrameDamage Frame() {
    clock.Advance(1.0 / 60);
    return compositor.RenderFrame(clock.NowSeconds());
  }

  AppearFrameFixture fixture;
  ManualClock clock;
  NullHost host;
  BoxGlyphSource glyphs;
  Scene scene;
  SceneCompositor compositor;
  // Plain pointers to nodes added under the scene's root, kept so that a benchmark can change them
  // between frames.
  Node* container = nullptr;
  std::vector<Node*> page_layers;
  std::vector<Node*> items;
};

void AppearFrame(benchmark::State& state, int w, int h, bool parallel) {
  LauncherScene s(w, h, 1, parallel);
  Node& page = *s.page_layers.front();
  page.SetOpacity(kPageOpacity);
  // Switches between two depths half a unit apart, so each iteration differs from the last.
  bool flip = false;
  for (auto _ : state) {
    // Mid-effect: the page moves along Z every frame.
    page.SetZ(flip ? static_cast<float>(kPageDepth) : static_cast<float>(kPageDepth) + 0.5f);
    flip = !flip;
    benchmark::DoNotOptimize(s.Frame());
  }
}

void SlideFrame(benchmark::State& state, int w, int h) {
  LauncherScene s(w, h, 2, true);
  bool flip = false;
  for (auto _ : state) {
    // At 1920 this gives 960 or 961. The container started at 1920, so it has moved left by half a
    // page, and the one pixel step gives every frame a change.
    s.container->SetX(w - w / 2.0f + (flip ? 0.0f : 1.0f));  // halfway to page two
    flip = !flip;
    benchmark::DoNotOptimize(s.Frame());
  }
}

void JiggleFrame(benchmark::State& state, int w, int h) {
  LauncherScene s(w, h, 1, true);
  int step = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.items.size(); ++i) {
      // The remainder runs from 0 to 6, so the angles run from -2.6 to 2.8 in steps of 0.9. The
      // added 0.1 keeps the middle value off zero, so no item is ever drawn unrotated.
      s.items[i]->SetRotateAngle(static_cast<float>(((static_cast<int>(i) + step) % 7) - 3) * 0.9f + 0.1f);
    }
    ++step;
    benchmark::DoNotOptimize(s.Frame());
  }
}

void IdleFrame(benchmark::State& state, int w, int h) {
  LauncherScene s(w, h, 1, true);
  for (auto _ : state) benchmark::DoNotOptimize(s.Frame());
}

// Runs during static initialisation, before main, because the names are put together from the
// sizes at run time. The parallel frames use real time, since the calling thread's CPU time would
// miss work done on other threads; the one core variant keeps the default.
const bool registered = [] {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("BM_AppearFrame/" + size).c_str(), AppearFrame, w, h, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_AppearFrameOneCore/" + size).c_str(), AppearFrame, w, h, false)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_SlideFrame/1920x1080", SlideFrame, 1920, 1080)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_JiggleFrame/1920x1080", JiggleFrame, 1920, 1080)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_IdleFrame/1920x1080", IdleFrame, 1920, 1080)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace nimbril::bench
