/*
 * Stands in for real text with one solid box per character, every character of a font having the
 * same advance, so measured widths and the rasterized mask agree by construction.
 */
#include <algorithm>
#include <cmath>

#include "toolkit/scene/glyph_source.h"

namespace nimbril::scene {

int BoxGlyphSource::Advance(const FontSpec& font) {
  return std::max(1, static_cast<int>(std::lround(font.size_px * 0.6f))) + (font.bold ? 1 : 0);
}

float BoxGlyphSource::MeasureWidth(std::wstring_view line, const FontSpec& font) {
  return static_cast<float>(line.size() * Advance(font));
}

float BoxGlyphSource::LineHeight(const FontSpec& font) {
  return static_cast<float>(std::max(1L, std::lround(font.size_px * 1.25f)));
}

raster::Mask BoxGlyphSource::Rasterize(std::wstring_view line, const FontSpec& font) {
  const int advance = Advance(font);
  const int height = static_cast<int>(LineHeight(font));
  if (line.empty()) return {};
  raster::Mask mask(static_cast<int>(line.size()) * advance, height);
  // At size 20 without bold the advance is 12 and the height 25, so the first box covers x 1..10
  // and y 5..19. Spaces keep their advance but draw nothing, and an advance of 2 or less leaves no
  // room for a box.
  const int top = height / 5;
  const int bottom = height - height / 5;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == L' ') continue;
    const int left = static_cast<int>(i) * advance + 1;
    const int right = static_cast<int>(i + 1) * advance - 1;
    for (int y = top; y < bottom; ++y) {
      std::uint8_t* row = mask.Row(y);
      for (int x = left; x < right; ++x) row[x] = 255;
    }
  }
  return mask;
}

}  // namespace nimbril::scene
