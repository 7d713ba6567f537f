/*
 * Measures and rasterizes single lines of text with GDI. Each call looks up its font through
 * EntryFor, which creates and caches it on first use, and selects it into the one memory DC that
 * all methods share. Rasterize sizes a bitmap from the measured width and line height, draws white
 * text on black and turns the brightness into a coverage mask. Without a DC, widths are 0 and
 * masks are empty.
 */
#include "toolkit/host/gdi_glyph_source_win.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbril::host {

namespace {

// Fonts differ in few ways in one program; past this the cache starts over.
constexpr std::size_t kMaxCachedFonts = 64;
// GDI takes at most this many characters in one call comfortably; captions are short.
constexpr std::size_t kMaxLineChars = 32767;

int PixelHeight(const scene::FontSpec& font) {
  // At least 1, because GDI takes a height of 0 as a request for its default size.
  return std::max(1, static_cast<int>(std::lround(font.size_px)));
}

int TextLength(std::wstring_view line) {
  // Measuring and drawing cut an overlong line at the same place, so the bitmap's width fits what
  // is drawn.
  return static_cast<int>(std::min(line.size(), kMaxLineChars));
}

}  // namespace

BYTE FontQuality(const scene::FontSpec& font) {
  if (!font.antialias) return NONANTIALIASED_QUALITY;
  return font.clear_type ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
}

GdiGlyphSource::GdiGlyphSource() : dc_(CreateCompatibleDC(nullptr)) {}

GdiGlyphSource::Entry& GdiGlyphSource::EntryFor(const scene::FontSpec& font) {
  // The key holds the rounded height, so sizes 13.1 and 13.4 share one font.
  Key key{font.family, PixelHeight(font), font.bold, font.italic, font.underline, font.strikeout,
          FontQuality(font)};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Ends every Entry handed out before, so a reference must not be kept across a lookup of another
  // font.
  if (fonts_.size() >= kMaxCachedFonts) fonts_.clear();

  LOGFONTW lf{};
  lf.lfHeight = -PixelHeight(font);  // negative: the em height, not the cell height
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikeout;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = FontQuality(font);
  // One place is left for the terminating zero, which the zeroed structure already holds; a longer
  // family name is cut.
  const std::size_t n = std::min<std::size_t>(font.family.size(), LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, font.family.data(), n * sizeof(wchar_t));

  Entry entry;
  entry.font.reset(CreateFontIndirectW(&lf));
  if (!entry.font) {
    // A family GDI cannot make at all still gives readable text.
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    entry.font.reset(CreateFontIndirectW(&lf));
  }
  TEXTMETRICW tm{};
  if (dc_ && entry.font) {
    SelectObjectGuard select(dc_.get(), entry.font.get());
    if (GetTextMetricsW(dc_.get(), &tm)) entry.line_height = tm.tmHeight;
  }
  // Also covers a missing DC or font: a size of 13 gives 15.6, rounded to 16.
  if (entry.line_height <= 0) entry.line_height = static_cast<int>(std::lround(font.size_px * 1.2f));
  return fonts_.emplace(std::move(key), std::move(entry)).first->second;
}

HFONT GdiGlyphSource::FontFor(const scene::FontSpec& font) { return EntryFor(font).font.get(); }

float GdiGlyphSource::MeasureWidth(std::wstring_view line, const scene::FontSpec& font) {
  if (line.empty() || !dc_) return 0;
  Entry& entry = EntryFor(font);
  SelectObjectGuard select(dc_.get(), entry.font.get());
  SIZE size{};
  // The extent counts trailing spaces, as the captions' measuring wants.
  if (!GetTextExtentPoint32W(dc_.get(), line.data(), TextLength(line), &size)) return 0;
  return static_cast<float>(size.cx);
}

float GdiGlyphSource::LineHeight(const scene::FontSpec& font) {
  return static_cast<float>(EntryFor(font).line_height);
}

raster::Mask GdiGlyphSource::Rasterize(std::wstring_view line, const scene::FontSpec& font) {
  const int width = static_cast<int>(std::ceil(MeasureWidth(line, font)));
  const int height = static_cast<int>(std::ceil(LineHeight(font)));
  // An empty line or a failed measurement has width 0 and ends here with an empty mask.
  if (width <= 0 || height <= 0 || !dc_) return {};

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;  // top-down
  bmi.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows have no padding, which the row arithmetic below relies on.
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(dc_.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || !bits) return {};
  // The transparent background mode leaves the ground as it is, so it must be black before the
  // text is drawn.
  std::memset(bits, 0, static_cast<std::size_t>(width) * height * 4);

  Entry& entry = EntryFor(font);
  {
    SelectObjectGuard select_bitmap(dc_.get(), dib.get());
    SelectObjectGuard select_font(dc_.get(), entry.font.get());
    SetBkMode(dc_.get(), TRANSPARENT);
    SetTextColor(dc_.get(), RGB(255, 255, 255));
    SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc_.get(), 0, 0, line.data(), TextLength(line));
    // GDI may batch drawing calls; the bits may be read directly only after the flush.
    GdiFlush();
  }

  // White on black: the brightness is the coverage. Clear type paints the three
  // channels apart; their weighted mean keeps the stroke weight.
  raster::Mask mask(width, height);
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(y) * width;
    std::uint8_t* dst = mask.Row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[x];
      const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Green weighs double, and the 2 added rounds to nearest: channels 255, 128 and 0 give 513 /
      // 4 = 128, and full white stays 255.
      dst[x] = static_cast<std::uint8_t>((r + 2 * g + b + 2) / 4);
    }
  }
  return mask;
}

}  // namespace nimbril::host
