#pragma once
// Where text gets its shapes: measuring and rasterising one line of text in a
// font. The Windows host implements it with GDI; natively a deterministic
// stand-in draws each glyph as a box so layout and pixels are exact in tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/raster/bitmap.h"

namespace nimbril::scene {

struct FontSpec {
  std::wstring family = L"Segoe UI";
  float size_px = 12;  // em height in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool antialias = true;
  bool clear_type = false;
  raster::Argb fill = 0xFFFFFFFFu;  // straight ARGB
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Advance width of the line in pixels, trailing spaces included.
  virtual float MeasureWidth(std::wstring_view line, const FontSpec& font) = 0;
  // Height of one line (ascent + descent, no extra leading).
  virtual float LineHeight(const FontSpec& font) = 0;
  // Coverage of the line drawn with its origin at the mask's top-left corner;
  // the mask is ceil(width) x ceil(line height). Empty text gives an empty mask.
  virtual raster::Mask Rasterize(std::wstring_view line, const FontSpec& font) = 0;
};

// Deterministic glyph boxes: every character advances round(0.6 em) pixels
// (one more when bold); a line is round(1.25 em) high; a glyph other than a
// space is an opaque box one pixel in from each side of its cell, from a fifth
// of the line height to four fifths.
class BoxGlyphSource final : public GlyphSource {
 public:
  float MeasureWidth(std::wstring_view line, const FontSpec& font) override;
  float LineHeight(const FontSpec& font) override;
  raster::Mask Rasterize(std::wstring_view line, const FontSpec& font) override;

  static int Advance(const FontSpec& font);
};

}  // namespace nimbril::scene
