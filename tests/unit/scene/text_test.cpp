// The caption control: shown text, layout, trimming, auto-size and what its
// halo and shadow put on screen.
#include <gtest/gtest.h>

#include "scene/scene_test_support.h"
#include "toolkit/scene/scene_renderer.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::scene {
namespace {

using testing::SceneFixture;

FontSpec Font10() {
  FontSpec f;
  f.size_px = 10;  // boxes advance 6 px, lines are 13 px high
  return f;
}

TEST(FormatText, StepsApplyInOrder) {
  struct Case {
    const char* what;
    TextFormatOptions options;
    std::wstring text;
    std::wstring expected;
  };
  TextFormatOptions upper;
  upper.upper_case = true;
  TextFormatOptions first_word;
  first_word.upper_case_first_word = true;
  TextFormatOptions wrap;
  wrap.prefix = L"[";
  wrap.postfix = L"]";
  TextFormatOptions intercept;
  intercept.intercept_start = 2;
  intercept.intercept_length = 3;
  TextFormatOptions substitute;
  substitute.substitute = L"\"cat\":\"dog\", \"X\":\"y\"";
  TextFormatOptions handler;
  handler.on_format = [](const std::wstring& s) { return s + L"!"; };
  handler.upper_case = true;
  const Case cases[] = {
      {"nothing set", {}, L"Mail", L"Mail"},
      {"upper", upper, L"Mail box", L"MAIL BOX"},
      {"first word", first_word, L"mAIL BOX", L"Mail box"},
      {"prefix postfix", wrap, L"a", L"[a]"},
      {"intercept after prefix", [&] { auto o = intercept; o.prefix = L">"; return o; }(), L"abcdef", L"abc"},
      {"intercept past the end", intercept, L"a", L""},
      {"substitute ignores case, all occurrences", substitute, L"Cat and CAT, x", L"dog and dog, y"},
      {"handler first, then case", handler, L"go", L"GO!"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.text, c.options), c.expected) << c.what;
}

TEST(FormatText, MalformedSubstitutionsAreSkipped) {
  const auto pairs = ParseSubstitutions(L"\"a\":\"b\", broken, \"c\" \"d\", \"q\"\"x\":\"\"");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, L"a");
  EXPECT_EQ(pairs[1].first, L"q\"x");
  EXPECT_EQ(pairs[1].second, L"");
}

TEST(TextLayout, TrimmingTable) {
  BoxGlyphSource g;
  const FontSpec f = Font10();
  struct Case {
    Trimming trimming;
    std::wstring line;
    float width;
    std::wstring expected;
  };
  const Case cases[] = {
      {Trimming::None, L"Application", 30, L"Application"},
      {Trimming::Character, L"Application", 30, L"Appli"},
      {Trimming::EllipsisCharacter, L"Application", 30, L"Appl\u2026"},
      {Trimming::Word, L"Big Application", 60, L"Big"},
      {Trimming::EllipsisWord, L"Big Application", 60, L"Big\u2026"},
      // The path ellipsis keeps the beginning and the end of a long name.
      {Trimming::EllipsisPath, L"VeryLongApplicationName", 60, L"VeryL\u2026Name"},
      {Trimming::EllipsisPath, L"Short", 60, L"Short"},
      {Trimming::EllipsisPath, L"Abcdef", 6, L"\u2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLine(c.line, c.width, c.trimming, f, g), c.expected) << static_cast<int>(c.trimming);
  }
}

TEST(TextLayout, WrapAlignAndTwoLineCaptionWithPathEllipsis) {
  BoxGlyphSource g;
  const FontSpec f = Font10();
  TextBoxSpec box{60, 100, true, Trimming::None, TextAlign::Center, TextAlign::Near};
  TextLayout l = LayoutText(L"Hello big world", f, box, g);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].text, L"Hello big");
  EXPECT_EQ(l.lines[1].text, L"world");
  EXPECT_FLOAT_EQ(l.lines[0].x, 3);   // (60 - 54) / 2
  EXPECT_FLOAT_EQ(l.lines[1].x, 15);  // (60 - 30) / 2
  EXPECT_FLOAT_EQ(l.lines[1].y, l.line_height);

  // Two lines fit; the second takes the rest of the name, cut in the middle.
  box.height = 2 * g.LineHeight(f);
  box.trimming = Trimming::EllipsisPath;
  l = LayoutText(L"Microsoft Office Word Document Viewer", f, box, g);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].text, L"Microsoft");
  EXPECT_EQ(l.lines[1].text, L"Offic\u2026ewer");
  // A word wider than the box is broken inside it.
  box = {30, 100, true, Trimming::None, TextAlign::Near, TextAlign::Near};
  l = LayoutText(L"Abcdefghij", f, box, g);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].text, L"Abcde");
}

struct TextFixture : SceneFixture {
  TextFixture() : text(scene.Root().Add<TextNode>()) {
    scene.SetGlyphSource(&glyphs);
    text.SetFont(Font10());
    text.SetBounds(10, 10, 100, 30);
  }
  BoxGlyphSource glyphs;
  TextNode& text;
};

TEST(TextNode, SameTextTwiceRaisesChangeOnce) {
  TextFixture f;
  int changes = 0;
  f.text.on_change = [&](TextNode&) { ++changes; };
  f.text.SetText(L"Mail");
  f.text.SetText(L"Mail");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.text.FormatedText(), L"Mail");
}

TEST(TextNode, AutoSizeOnAndOffKeepsTheMeasuredSize) {
  TextFixture f;
  f.text.SetText(L"Folder");
  f.text.SetAutoSize(true);
  f.text.SetAutoSize(false);
  EXPECT_FLOAT_EQ(f.text.Width(), 6 * 6 + 4);
  EXPECT_FLOAT_EQ(f.text.Height(), f.glyphs.LineHeight(Font10()) + 4);
  // Padding is kept around the text.
  f.text.SetPadding({2, 3, 2, 3});
  f.text.Measure();
  EXPECT_FLOAT_EQ(f.text.Width(), 36 + 4 + 4);
  // With word wrap the width stays and only the height follows the text.
  f.text.SetPadding({});
  f.text.SetWidth(40);
  f.text.SetWordWrap(true);
  f.text.SetText(L"Folder Folder Folder");
  f.text.SetAutoSize(true);
  EXPECT_FLOAT_EQ(f.text.Width(), 40);
  EXPECT_FLOAT_EQ(f.text.Height(), 3 * f.glyphs.LineHeight(Font10()) + 4);
}

TEST(TextNode, HoverFontReplacesStyleAndFillAndRemeasures) {
  TextFixture f;
  f.text.SetHitTest(true);
  f.text.SetText(L"Go");
  f.text.SetAutoSize(true);
  FontSpec hover = Font10();
  hover.bold = true;
  hover.fill = 0xFFFF0000u;
  f.text.SetHoverFont(hover);
  f.text.SetEnabledHoverFont(true);
  const float plain = f.text.Width();
  f.scene.PointerMove({12, 12}, {});
  EXPECT_TRUE(f.text.EffectiveFont().bold);
  EXPECT_EQ(f.text.EffectiveFont().fill, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(f.text.Width(), plain + 2);  // bold boxes are one pixel wider each
  f.scene.PointerMove({300, 300}, {});
  EXPECT_FALSE(f.text.EffectiveFont().bold);
  EXPECT_FLOAT_EQ(f.text.Width(), plain);
}

TEST(TextNode, CaptionColourWithOpacity) {
  const struct {
    std::uint32_t colorref;
    double opacity;
    raster::Argb expected;
  } cases[] = {
      {0x0000FF, 1.0, 0xFFFF0000u},  // red in the lowest byte
      {0xFF0000, 0.5, 0x7F0000FFu},  // 127.5 truncates
      {0x00FF00, 2.0, 0xFF00FF00u},
      {0x123456, 0.0, 0x00563412u},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorRefToArgb(c.colorref, c.opacity), c.expected);
}

// Renders the scene and returns the pixel at (x, y).
raster::Pixel PixelAt(SceneCompositor& comp, double now, int x, int y) {
  comp.RenderFrame(now);
  return comp.BackBuffer().At(x, y);
}

TEST(TextNode, EmptyTextDrawsNothingNotEvenHaloOrShadow) {
  TextFixture f;
  f.text.SetTextFrame({true, 1, 0xFF00FF00u});
  f.text.SetFlatStyle({true, 0, 1, 0xFF0000FFu});
  SceneCompositor comp(f.scene, false);
  comp.Renderer().SetFillColor(0xFF000000u);
  comp.RenderFrame(1);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 130; ++x) ASSERT_EQ(comp.BackBuffer().At(x, y), 0xFF000000u) << x << "," << y;
  }
}

TEST(TextNode, HaloAndShadowSurroundTheGlyphs) {
  TextFixture f;
  f.text.SetFont([] { FontSpec s = Font10(); s.fill = 0xFFFFFFFFu; return s; }());
  f.text.SetText(L"A");
  SceneCompositor comp(f.scene, false);
  comp.Renderer().SetFillColor(0xFF000000u);
  // The glyph box of "A" covers x 11..14, y 12..20 in the scene (cell at 10,10).
  EXPECT_EQ(PixelAt(comp, 1, 12, 15), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(comp, 1, 15, 15), 0xFF000000u);

  // A halo with no alpha draws nothing, enabled or not.
  f.text.SetTextFrame({true, 1, 0x0000FF00u});
  EXPECT_EQ(PixelAt(comp, 2, 15, 15), 0xFF000000u);
  f.text.SetTextFrame({true, 1, 0xFF00FF00u});
  EXPECT_EQ(PixelAt(comp, 3, 15, 15), 0xFF00FF00u);  // one pixel right of the glyph
  EXPECT_EQ(PixelAt(comp, 3, 12, 15), 0xFFFFFFFFu);  // the text stays on top
  EXPECT_EQ(PixelAt(comp, 3, 17, 15), 0xFF000000u);

  // An outline at the back with no alpha draws nothing either; in front it
  // rings the glyph without covering it.
  f.text.SetTextFrame({});
  f.text.SetOutline({true, 1, 0x00FF0000u, true});
  EXPECT_EQ(PixelAt(comp, 3.5, 15, 15), 0xFF000000u);
  f.text.SetOutline({true, 1, 0xFFFF0000u, false});
  EXPECT_EQ(PixelAt(comp, 3.6, 15, 15), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(comp, 3.6, 12, 15), 0xFFFFFFFFu);
  f.text.SetOutline({});

  f.text.SetFlatStyle({true, 0, 2, 0xFF0000FFu});
  EXPECT_EQ(PixelAt(comp, 4, 12, 21), 0xFF0000FFu);  // two pixels below the glyph
  EXPECT_EQ(PixelAt(comp, 4, 12, 15), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace nimbril::scene
