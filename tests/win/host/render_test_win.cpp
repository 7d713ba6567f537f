// What the host puts on the screen: GDI captions with and without their halo, an
// animation driven to its end by the frame clock, and pictures from broken files.
#include "host_fixture_win.h"
#include "input_driver_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/wic_picture_loader_win.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/shape_nodes.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

struct PixelCounts {
  int halo = 0;   // pure-ish blue: the frame colour
  int glyph = 0;  // bright: the white text
};

// A pixel counts for one group at most, since halo needs red below 40 and glyph needs it above
// 200. Blended edge pixels between these limits and the black background count for neither.
PixelCounts CountPixels(const raster::Bitmap& shot) {
  PixelCounts counts;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const raster::Pixel p = shot.At(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (b > 100 && r < 40 && g < 40) ++counts.halo;
      if (r > 200 && g > 200 && b > 200) ++counts.glyph;
    }
  }
  return counts;
}

// Both caption tests share this text and font, so only the frame colour differs between calls. The
// reference is good only while the node stays under the root; the halo test clears the root before
// each new caption.
scene::TextNode& AddCaption(scene::Scene& scene, raster::Argb frame_color) {
  auto& caption = scene.Root().Add<scene::TextNode>();
  caption.SetBounds(20, 20, 400, 60);
  scene::FontSpec font;
  font.family = L"Tahoma";
  font.size_px = 28;
  font.bold = true;
  font.fill = 0xFFFFFFFFu;
  caption.SetFont(font);
  caption.SetTextFrame({true, 2, frame_color});
  caption.SetText(L"Hamburg Mitte");
  return caption;
}

TEST_F(SceneWindowTest, CaptionHaloShowsOnlyWithAVisibleFrameColour) {
  struct Case {
    raster::Argb frame;
    bool halo_expected;
  };
  // Both colours are the same blue and differ only in alpha. If drawing ignored the alpha, the
  // second case would still show blue pixels and fail.
  const Case cases[] = {{0xFF0000FFu, true}, {0x000000FFu, false}};
  for (const Case& c : cases) {
    // The window is shared by both cases; without this the first caption and its halo would stay
    // on the screen and be counted in the second case.
    scene().Root().ClearChildren();
    AddCaption(scene(), c.frame);
    Settle();
    const PixelCounts counts = CountPixels(CaptureClient(hwnd()));
    EXPECT_GT(counts.glyph, 100) << std::hex << c.frame;
    if (c.halo_expected) {
      // The halo rings every glyph: more of its pixels than of the glyphs' outlines alone.
      EXPECT_GT(counts.halo, counts.glyph / 4) << std::hex << c.frame;
    } else {
      // Zero is a fair demand: neither the white text nor the black background, nor a grey blend
      // of the two, can pass the blue test.
      EXPECT_EQ(counts.halo, 0) << std::hex << c.frame;
    }
  }
}

TEST_F(SceneWindowTest, CaptionMeasuresWithGdiAndGrowsWithItsText) {
  auto& caption = AddCaption(scene(), 0xFF0000FFu);
  caption.SetAutoSize(true);
  // Kept as a value because the caption changes its own width below. No frame is drawn between the
  // new text and the next reading, so the measuring has to happen without one.
  const float short_width = caption.Width();
  caption.SetText(L"Hamburg Mitte und Altona");
  EXPECT_GT(caption.Width(), short_width + 50);
  // Height: one line of the font plus the slack, far below the measuring box.
  EXPECT_GT(caption.Height(), 28);
  EXPECT_LT(caption.Height(), 60);
}

TEST_F(SceneWindowTest, OpacityAnimationRunsOnTheFrameClockToItsEnd) {
  auto& box = scene().Root().Add<scene::RectangleNode>();
  box.SetBounds(100, 100, 120, 80);
  scene::ShapeStyle style;
  style.fill = 0xFFFF0000u;
  style.stroke_enabled = false;
  box.SetStyle(style);
  Settle();
  // The point is the middle of the box, 100 + 60 across and 100 + 40 down. Seeing red here first
  // shows that the later black comes from the animation.
  EXPECT_EQ(CaptureClient(hwnd()).At(160, 140), 0xFFFF0000u);

  int frames = 0;
  // Attached after the first frame has settled, so that frame is not counted.
  window_.Host().on_frame_timing = [&](double, double) { ++frames; };
  int finished = 0;
  auto& animation = box.AnimateFloat(L"Opacity", 0, 0.3);
  animation.on_finish = [&](scene::Animation&) { ++finished; };
  // Returns once the animation is over; the finish handler must have run exactly once by then.
  scene().WaitFor(animation);

  EXPECT_EQ(finished, 1);
  // The comparison is exact on purpose: the last step has to land on the end value, not merely
  // near it.
  EXPECT_EQ(box.Opacity(), 0.0f);
  // Driven frame by frame, not in one jump at the end.
  EXPECT_GE(frames, 3);
  // Gives the last frame time to reach the screen, where the window's black fill must show in
  // place of the box.
  PumpFor(100ms);
  EXPECT_EQ(CaptureClient(hwnd()).At(160, 140), 0xFF000000u);
}

TEST_F(SceneWindowTest, WindowOpacityAndPerPixelAlphaKeepTheSceneShowing) {
  auto& box = scene().Root().Add<scene::RectangleNode>();
  box.SetBounds(0, 0, kWidth, kHeight);
  scene::ShapeStyle style;
  style.fill = 0xFF00FF00u;
  style.stroke_enabled = false;
  box.SetStyle(style);
  // Half opacity comes first, so that the step to 1 also proves that the layered style is taken
  // off again.
  for (float opacity : {0.5f, 1.0f}) {
    window_.Host().SetWindowOpacity(opacity);
    Settle();
    EXPECT_EQ(window_.Host().WindowOpacity(), opacity);
    EXPECT_EQ(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, opacity < 1 ? WS_EX_LAYERED : 0);
  }
  window_.Host().SetPerPixelAlpha(true);
  Settle();
  // Per-pixel alpha needs the layered style even though the window opacity is back at 1.
  EXPECT_NE(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // The capture waits until the opacity is 1 again; at one half the green would be blended with
  // whatever lies behind the window.
  EXPECT_EQ(CaptureClient(hwnd()).At(kWidth / 2, kHeight / 2), 0xFF00FF00u);
}

TEST(PictureLoader, BrokenFilesGiveAnEmptyPixel) {
  TempDir dir;
  // The lengths are given because both literals contain zero bytes, at which a string built from a
  // plain pointer would end.
  std::string png_head("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  std::string absurd = png_head + std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0", 13);
  struct Case {
    const wchar_t* name;
    std::string bytes;
    // When false the file is never created, which makes it the missing-file case.
    bool write;
  };
  const Case cases[] = {
      {L"missing.png", "", false},
      {L"empty.png", "", true},
      {L"truncated.png", png_head, true},
      {L"absurd.png", absurd, true},
      {L"text.jpg", "not a picture at all", true},
  };
  host::WicPictureLoader loader;
  for (const Case& c : cases) {
    const std::wstring path = dir / c.name;
    if (c.write) ASSERT_TRUE(WriteBytes(path, c.bytes));
    const raster::SharedBitmap picture = loader.Load(path);
    // A broken file must still give a usable picture of one pixel, not a null one, so code that
    // draws it needs no special case.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.Width(), 1);
    EXPECT_EQ(picture.Height(), 1);
  }
  EXPECT_EQ(loader.Load(L"").Width(), 1);
}

}  // namespace
}  // namespace nimbril::testing
