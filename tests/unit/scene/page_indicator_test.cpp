// The page indicator and its dots: sizes, positions, selection and pictures.
#include <gtest/gtest.h>

#include <map>

#include "scene/scene_test_support.h"
#include "toolkit/scene/check_button.h"
#include "toolkit/scene/color_adjust.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/picture_loader.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

// Publish takes the bitmap over by move, so the pixels must be filled in before it.
raster::SharedBitmap Solid(int w, int h, raster::Pixel p) {
  raster::Bitmap b(w, h);
  b.Fill(p);
  return raster::SharedBitmap::Publish(std::move(b));
}

// Serves pictures from a map in place of the disk, keyed by the exact path asked for. The path is
// recorded before the lookup, so misses are listed too, and an unknown path gives an empty
// SharedBitmap.
class MapLoader final : public PictureLoader {
 public:
  raster::SharedBitmap Load(const std::wstring& path) override {
    loaded.push_back(path);
    auto it = files.find(path);
    return it == files.end() ? raster::SharedBitmap() : it->second;
  }
  std::map<std::wstring, raster::SharedBitmap> files;
  std::vector<std::wstring> loaded;
};

struct IndicatorFixture : SceneFixture {
  IndicatorFixture() : pi(scene.Root().Add<TkxPageIndicator>()) {
    scene.SetPictureLoader(&loader);
    // Ten by ten dots: the left half unchecked (grey), the right checked (white).
    raster::Bitmap comb(20, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) comb.At(x, y) = x < 10 ? 0xFF808080u : 0xFFFFFFFFu;
    }
    // The key is the full path, so the dots get their picture only if the path set below is
    // trimmed and joined to the root folder exactly.
    loader.files[L"C:\\App\\Res\\Images\\checkbutton.png"] = raster::SharedBitmap::Publish(std::move(comb));
    pi.SetRootFolder(L"C:\\App\\");
    pi.SetSrcComb(L"  Res\\Images\\checkbutton.png ");
  }
  // Left edges in page order, which lets a test compare a whole row at once.
  std::vector<float> DotLefts() const {
    std::vector<float> xs;
    for (const TkxCheckButton* d : pi.Dots()) xs.push_back(d->Left());
    return xs;
  }
  MapLoader loader;
  TkxPageIndicator& pi;
};

TEST(PageIndicator, NoPagesLeavesAFifteenPixelSquare) {
  IndicatorFixture f;
  // Starts with dots so that going to zero has to remove them as well as size the empty control.
  f.pi.SetPageCount(3);
  f.pi.SetPageCount(0);
  EXPECT_TRUE(f.pi.Dots().empty());
  EXPECT_TRUE(f.pi.Children().empty());
  EXPECT_FLOAT_EQ(f.pi.Width(), 15);
  EXPECT_FLOAT_EQ(f.pi.Height(), 15);
}

TEST(PageIndicator, ThreeTenPixelDotsInAnAutoSizedRow) {
  IndicatorFixture f;
  f.pi.SetPageCount(3);
  // The first dot starts 10 px in and each next one 10 + 5 px further. The row is (10 + 5) * 3 +
  // 15 = 60 wide, and 5 px above and below a dot make it 20 high.
  EXPECT_EQ(f.DotLefts(), (std::vector<float>{10, 25, 40}));
  for (const TkxCheckButton* d : f.pi.Dots()) EXPECT_FLOAT_EQ(d->Top(), 5);
  EXPECT_FLOAT_EQ(f.pi.Width(), 60);
  EXPECT_FLOAT_EQ(f.pi.Height(), 20);
  // Names and tags follow the page order.
  EXPECT_EQ(f.pi.Dots()[2]->Name(), L"bt2");
  // Names count from 0 but tags from 1, the same numbering as PageIndex.
  EXPECT_EQ(f.pi.Dots()[2]->Tag(), 3);
  // The combined picture was found through the root folder, trimmed.
  EXPECT_EQ(f.pi.SrcComb(), L"C:\\App\\Res\\Images\\checkbutton.png");
}

TEST(PageIndicator, AColumnAndACentredFixedSizeRow) {
  IndicatorFixture f;
  f.pi.SetIsHorz(false);
  f.pi.SetPageCount(2);
  // A column swaps the axes: tops at 10 and 25, a length of (10 + 5) * 2 + 15 = 45 and a width of
  // 20.
  EXPECT_FLOAT_EQ(f.pi.Dots()[1]->Top(), 25);
  EXPECT_FLOAT_EQ(f.pi.Width(), 20);
  EXPECT_FLOAT_EQ(f.pi.Height(), 45);

  f.pi.SetIsHorz(true);
  f.pi.SetAutoSize(false);
  f.pi.SetSize(100, 40);
  // total = (10 + 5) * 2 + 15 = 45; start = round(55 / 2) = 28 (half to even)
  EXPECT_EQ(f.DotLefts(), (std::vector<float>{38, 53}));
  EXPECT_FLOAT_EQ(f.pi.Dots()[0]->Top(), 15);  // round((40 - 20) / 2) + 5
  // Too narrow: from the start again.
  f.pi.SetSize(30, 40);
  // The row needs 45 px and has 30, so the start is held at 0 and never goes negative.
  EXPECT_EQ(f.DotLefts(), (std::vector<float>{10, 25}));
}

TEST(PageIndicator, DotsAreCappedByTheDisplayMaximum) {
  IndicatorFixture f;
  f.pi.SetPageCount(150);
  EXPECT_EQ(f.pi.Dots().size(), 20u);
  // The count itself is cut to the maximum, so the 150 asked for is not remembered here.
  EXPECT_EQ(f.pi.PageCount(), 20);
  // Lowering the maximum removes surplus dots at once, without another SetPageCount.
  f.pi.SetMaxDisplayPageCount(4);
  EXPECT_EQ(f.pi.Dots().size(), 4u);
}

TEST(PageIndicator, PageIndexChecksOneDotAndRaisesChangeOnlyOnAChange) {
  IndicatorFixture f;
  f.pi.SetPageCount(3);
  int changes = 0;
  f.pi.on_change = [&](TkxPageIndicator&) { ++changes; };
  auto checked = [&] {
    std::vector<bool> v;
    for (const TkxCheckButton* d : f.pi.Dots()) v.push_back(d->Checked());
    return v;
  };
  // Page numbers start at 1, so 2 checks the middle dot; 0 means no page and leaves all dots
  // unchecked.
  f.pi.SetPageIndex(2);
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(changes, 1);
  f.pi.SetPageIndex(2);
  EXPECT_EQ(changes, 1);
  f.pi.SetPageIndex(-3);
  EXPECT_EQ(f.pi.PageIndex(), 0);
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, false}));
  // Dots created later check themselves from the index.
  f.pi.SetPageIndex(5);
  // Index 5 was set while only three dots existed and is kept rather than cut to 3, so the fifth
  // dot finds itself current when it is made.
  f.pi.SetPageCount(6);
  EXPECT_TRUE(f.pi.Dots()[4]->Checked());
  EXPECT_FALSE(f.pi.Dots()[5]->Checked());
}

TEST(PageIndicator, PressingDotsSelectsPagesAndThePressedCurrentDotStaysChecked) {
  IndicatorFixture f;
  f.pi.SetPageCount(3);
  f.pi.SetPageIndex(1);
  std::vector<int> seen;
  // Installed after the first SetPageIndex, so the list holds only changes caused by presses.
  f.pi.on_change = [&](TkxPageIndicator& p) { seen.push_back(p.PageIndex()); };
  auto click = [&](const TkxCheckButton& dot) {
    // The middle of a 10 px dot, turned into the scene coordinates that pointer events use.
    const PointF c = dot.ScreenTransform().Apply({5, 5});
    f.scene.PointerDown(c, PointerButton::Left, {});
    f.scene.PointerUp(c, PointerButton::Left, {});
  };
  click(*f.pi.Dots()[2]);
  EXPECT_EQ(f.pi.PageIndex(), 3);
  EXPECT_FALSE(f.pi.Dots()[0]->Checked());
  EXPECT_TRUE(f.pi.Dots()[2]->Checked());
  // A plain toggle would uncheck the dot here. The current page's dot must stay checked, and since
  // the page is the same, no second change is raised.
  click(*f.pi.Dots()[2]);
  EXPECT_TRUE(f.pi.Dots()[2]->Checked());
  EXPECT_EQ(seen, std::vector<int>{3});
}

TEST(PageIndicator, BrightnessIsClampedAndOnlyNewDotsTakeIt) {
  IndicatorFixture f;
  f.pi.SetPageCount(1);
  f.pi.SetMouseHotBrightness(300);
  EXPECT_EQ(f.pi.MouseHotBrightness(), 100);
  // The first dot keeps the default of 10 it was made with; the indicator's value is handed over
  // only when a dot is created.
  EXPECT_EQ(f.pi.Dots()[0]->MouseHotBrightness(), 10);
  f.pi.SetPageCount(2);
  EXPECT_EQ(f.pi.Dots()[1]->MouseHotBrightness(), 100);
}

TEST(CheckButton, CombinedPictureSplitsByItsLongerSide) {
  SceneFixture f;
  MapLoader loader;
  f.scene.SetPictureLoader(&loader);
  loader.files[L"wide.png"] = Solid(21, 8, 0xFF000000u);  // halves of round(10.5) = 10
  // Taller than wide, so the halves are stacked: 8 x 15 each.
  loader.files[L"tall.png"] = Solid(8, 30, 0xFF000000u);
  loader.files[L"a.png"] = Solid(12, 7, 0xFF000000u);
  TkxCheckButton& b = f.scene.Root().Add<TkxCheckButton>();
  EXPECT_FLOAT_EQ(b.Width(), 28);  // before any picture
  EXPECT_EQ(b.GetCursor(), Cursor::Hand);
  b.SetSrcComb(L"wide.png");
  EXPECT_FLOAT_EQ(b.Width(), 10);
  EXPECT_FLOAT_EQ(b.Height(), 8);
  b.SetChecked(true);
  // The right half is 10 px wide as well, so the odd 21st column belongs to neither picture's
  // width.
  EXPECT_EQ(b.CurrentPicture().Width(), 10);
  b.SetSrcComb(L"tall.png");
  EXPECT_FLOAT_EQ(b.Height(), 15);
  // A checked button keeps showing its checked half after a new combined picture.
  EXPECT_TRUE(b.Checked());
  // A missing file gives 1 x 1 pictures.
  b.SetSrcComb(L"missing.png");
  EXPECT_FLOAT_EQ(b.Width(), 1);
  b.SetSrcComb(L"");
  b.SetSrcChecked(L" a.png ");
  EXPECT_EQ(b.SrcChecked(), L"a.png");
  // The button is still checked, so the separate checked picture is the one that gives it its
  // size.
  EXPECT_FLOAT_EQ(b.Width(), 12);
}

TEST(CheckButton, HoverBrightensAndAPressHeldOutsideDoesNot) {
  SceneFixture f;
  TkxCheckButton& b = f.scene.Root().Add<TkxCheckButton>();
  b.SetBounds(0, 0, 28, 28);
  EXPECT_EQ(b.CurrentBrightness(), 0);
  f.scene.PointerMove({5, 5}, {});
  EXPECT_EQ(b.CurrentBrightness(), 10);
  f.scene.PointerDown({5, 5}, PointerButton::Left, {});
  EXPECT_EQ(b.CurrentBrightness(), -10);
  f.scene.PointerMove({100, 100}, {});
  // The button is still held but the pointer is off it, so neither the pressed nor the hover value
  // applies.
  EXPECT_EQ(b.CurrentBrightness(), 0);
  f.scene.PointerMove({6, 6}, {});
  // Coming back before the release shows the pressed value again, not the hover one: the press is
  // remembered while the pointer is away.
  EXPECT_EQ(b.CurrentBrightness(), -10);
  f.scene.PointerUp({6, 6}, PointerButton::Left, {});
  EXPECT_EQ(b.CurrentBrightness(), 10);
}

TEST(PictureLoader, RelativePathsJoinTheRootFolder) {
  // A separator is added only where the folder lacks one. Paths with a drive, a server or a
  // leading backslash already stand on their own and pass through unchanged, and an empty path
  // does not turn into the folder.
  const struct {
    const wchar_t* folder;
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\App\\", L"Res\\a.png", L"C:\\App\\Res\\a.png"},
      {L"C:\\App", L"Res\\a.png", L"C:\\App\\Res\\a.png"},
      {L"C:\\App\\", L"D:\\b.png", L"D:\\b.png"},
      {L"C:\\App\\", L"\\\\server\\c.png", L"\\\\server\\c.png"},
      {L"C:\\App\\", L"\\d.png", L"\\d.png"},
      {L"", L"e.png", L"e.png"},
      {L"C:\\App\\", L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveAgainstFolder(c.folder, c.path), c.expected);
}

TEST(ColorAdjust, BrightnessStaysWithinAlpha) {
  raster::Bitmap b(3, 1);
  b.At(0, 0) = 0xFF808080u;
  b.At(1, 0) = 0x80404040u;  // half transparent grey
  b.At(2, 0) = 0x00000000u;
  const raster::Bitmap up = AdjustBrightness(b.View(), 100);
  EXPECT_EQ(up.At(0, 0), 0xFFFFFFFFu);
  // Colours are stored multiplied by alpha, so no channel may exceed it: 0x40 is raised only to
  // 0x80, which is white at half opacity. The clear pixel below must stay 0 for the same reason.
  EXPECT_EQ(up.At(1, 0), 0x80808080u);
  EXPECT_EQ(up.At(2, 0), 0u);
  const raster::Bitmap down = AdjustBrightness(b.View(), -10);
  EXPECT_EQ(down.At(0, 0), 0xFF676767u);  // 128 - 25
}

}  // namespace
}  // namespace nimbril::scene
