#pragma once
// Lines of a text in a box: explicit line breaks, word wrap, trimming of what
// does not fit (including the path ellipsis that keeps a name's beginning and
// end), and alignment.
#include <string>
#include <vector>

#include "toolkit/scene/geometry.h"
#include "toolkit/scene/glyph_source.h"

namespace nimbril::scene {

// Values as stored: centre 0, near 1, far 2.
enum class TextAlign { Center = 0, Near = 1, Far = 2 };

enum class Trimming {
  None = 0,
  Character = 1,
  Word = 2,
  EllipsisCharacter = 3,
  EllipsisWord = 4,
  EllipsisPath = 5,
};

inline constexpr wchar_t kEllipsis[] = L"\u2026";

struct TextLine {
  std::wstring text;
  float width = 0;
  float x = 0;  // left edge inside the box after alignment
  float y = 0;  // top edge inside the box
};

struct TextLayout {
  std::vector<TextLine> lines;
  float line_height = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

struct TextBoxSpec {
  float width = 0;
  float height = 0;
  bool word_wrap = false;
  Trimming trimming = Trimming::None;
  TextAlign h_align = TextAlign::Near;
  TextAlign v_align = TextAlign::Near;
};

TextLayout LayoutText(const std::wstring& text, const FontSpec& font, const TextBoxSpec& box, GlyphSource& glyphs);

// One line cut to fit max_width by the trimming rule (the line as is when it fits).
std::wstring TrimLine(const std::wstring& line, float max_width, Trimming trimming, const FontSpec& font,
                      GlyphSource& glyphs);

}  // namespace nimbril::scene
