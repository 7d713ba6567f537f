#pragma once
// Text shapes from GDI: fonts by family, pixel size and style, measured with the
// font's own advances and drawn anti-aliased (or with clear type, reduced to one
// coverage channel) into the alpha masks the scene composes its captions from.
#include <windows.h>

#include <map>
#include <tuple>

#include "base/handles_win.h"
#include "toolkit/scene/glyph_source.h"

namespace nimbril::host {

class GdiGlyphSource final : public scene::GlyphSource {
 public:
  GdiGlyphSource();
  GdiGlyphSource(const GdiGlyphSource&) = delete;
  GdiGlyphSource& operator=(const GdiGlyphSource&) = delete;

  float MeasureWidth(std::wstring_view line, const scene::FontSpec& font) override;
  float LineHeight(const scene::FontSpec& font) override;
  raster::Mask Rasterize(std::wstring_view line, const scene::FontSpec& font) override;

  // The GDI font for the description (owned by the source; valid until it is destroyed).
  HFONT FontFor(const scene::FontSpec& font);

 private:
  using Key = std::tuple<std::wstring, int, bool, bool, bool, bool, int>;
  struct Entry {
    UniqueFont font;
    int line_height = 0;
  };
  Entry& EntryFor(const scene::FontSpec& font);

  UniqueMemoryDc dc_;
  std::map<Key, Entry> fonts_;
};

// The GDI quality that matches the font's smoothing wishes.
BYTE FontQuality(const scene::FontSpec& font);

}  // namespace nimbril::host
