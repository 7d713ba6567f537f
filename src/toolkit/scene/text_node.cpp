/*
 * Turns a caption's raw text into a cached bitmap and paints that bitmap in each frame. Setters
 * store a changed value, mark the picture stale, remeasure when auto-sizing is on and the change
 * may affect the size, and in some cases raise an event. They render nothing themselves: Draw
 * calls RenderPicture when it finds picture_valid_ false. Measuring and rendering both lay the
 * formatted text out with EffectiveFont and the scene's glyph source, so outside a scene neither
 * produces anything.
 */
#include "toolkit/scene/text_node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/raster/painter.h"
#include "toolkit/scene/draw_context.h"
#include "toolkit/scene/scene.h"

namespace nimbril::scene {
namespace {

// Measured text gets this much room around it so anti-aliased edges fit.
constexpr float kAutoSizeSlackPx = 4;
// The box a text is measured in when it does not wrap.
constexpr float kMeasureBoxPx = 1000;

bool HasAlpha(raster::Argb color) { return (color >> 24) != 0; }

}  // namespace

// The byte order is swapped, since red moves from the lowest byte to bits 16 to 23. For example
// 0x000000FF at opacity 0.5 gives alpha 127 (127.5 truncated) and the result 0x7FFF0000.
raster::Argb ColorRefToArgb(std::uint32_t colorref, double opacity) {
  std::uint32_t alpha = 255;
  if (opacity < 1) alpha = opacity <= 0 ? 0 : static_cast<std::uint32_t>(opacity * 255);
  const std::uint32_t r = colorref & 0xFF;
  const std::uint32_t g = (colorref >> 8) & 0xFF;
  const std::uint32_t b = (colorref >> 16) & 0xFF;
  return (alpha << 24) | (r << 16) | (g << 8) | b;
}

TextNode::TextNode(PositionMode mode) : Node(mode) {
  hover_font_.fill = 0xFFFF0000u;
  SetHitTest(false);
}

GlyphSource* TextNode::Glyphs() const { return GetScene() ? GetScene()->Glyphs() : nullptr; }

void TextNode::Rebuild() {
  std::wstring formated = FormatText(text_, format_);
  // An unchanged result keeps the cached picture, so setting equal text or options costs no new
  // rendering.
  if (formated == formated_text_) return;
  formated_text_ = std::move(formated);
  InvalidatePicture();
}

void TextNode::SetText(const std::wstring& text) {
  if (text == text_) {
    // The same raw text can still format differently, because on_format is a callback that may
    // depend on other state.
    Rebuild();
    return;
  }
  text_ = text;
  Rebuild();
  if (auto_size_) Measure();
  InvalidatePicture();
  // Raised last, so a handler already sees the new formatted text and, with auto-sizing, the new
  // size.
  if (on_change) on_change(*this);
}

void TextNode::SetFormatOptions(TextFormatOptions options) {
  format_ = std::move(options);
  // Copied before Rebuild overwrites it, to tell whether the new options changed the visible text
  // at all.
  const std::wstring before = formated_text_;
  Rebuild();
  if (formated_text_ == before) return;
  if (auto_size_) Measure();
  if (on_change) on_change(*this);
}

void TextNode::InvalidatePicture() {
  picture_valid_ = false;
  WillChange();
}

// Common tail of the style setters. Measuring comes before the event so that a handler reads the
// final size.
void TextNode::StyleChanged(bool remeasure, bool font_event) {
  InvalidatePicture();
  if (remeasure && auto_size_) Measure();
  if (font_event && on_font_changed) on_font_changed(*this);
}

void TextNode::SetFont(const FontSpec& font) {
  if (font == font_) return;
  font_ = font;
  StyleChanged(true, true);
}

void TextNode::SetHoverFont(const FontSpec& font) {
  if (font == hover_font_) return;
  hover_font_ = font;
  // A hover font that is not in effect cannot change the text's size, so remeasuring is asked for
  // only while it shows.
  StyleChanged(IsHovered() && enabled_hover_font_, false);
}

void TextNode::SetEnabledHoverFont(bool on) {
  if (on == enabled_hover_font_) return;
  enabled_hover_font_ = on;
  if (IsHovered()) StyleChanged(true, false);
}

FontSpec TextNode::EffectiveFont() const {
  if (!(enabled_hover_font_ && Enabled() && IsHovered())) return font_;
  // Only the four style flags and the fill come from the hover font; all else, such as the size of
  // the text, stays with the normal font.
  FontSpec f = font_;
  f.bold = hover_font_.bold;
  f.italic = hover_font_.italic;
  f.underline = hover_font_.underline;
  f.strikeout = hover_font_.strikeout;
  f.fill = hover_font_.fill;
  return f;
}

void TextNode::SetHAlign(TextAlign a) {
  if (a == h_align_) return;
  h_align_ = a;
  // Alignment moves the lines inside the box without changing their extent, so no remeasuring is
  // needed.
  StyleChanged(false, false);
}

void TextNode::SetVAlign(TextAlign a) {
  if (a == v_align_) return;
  v_align_ = a;
  StyleChanged(false, false);
}

void TextNode::SetWordWrap(bool on) {
  if (on == word_wrap_) return;
  word_wrap_ = on;
  StyleChanged(true, false);
}

void TextNode::SetTrimming(scene::Trimming t) {
  if (t == trimming_) return;
  trimming_ = t;
  StyleChanged(true, false);
}

void TextNode::SetAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  // Switching auto-sizing off leaves the control at its last measured size.
  if (on) Measure();
}

void TextNode::SetTextFrame(const TextFrameStyle& f) {
  if (f == frame_) return;
  frame_ = f;
  StyleChanged(true, true);
}

void TextNode::SetFlatStyle(const FlatShadowStyle& f) {
  if (f == flat_) return;
  flat_ = f;
  StyleChanged(false, false);
}

void TextNode::SetOutline(const OutlineStyle& o) {
  if (o == outline_) return;
  outline_ = o;
  StyleChanged(true, true);
}

void TextNode::SetTextOffset(PointF offset) {
  if (offset.x == text_offset_.x && offset.y == text_offset_.y) return;
  text_offset_ = offset;
  StyleChanged(false, false);
}

void TextNode::OnAttached() {
  picture_valid_ = false;
  // Any earlier Measure returned at once for lack of a glyph source, so the size is worked out
  // here.
  if (auto_size_) Measure();
}

void TextNode::OnPointerEnter() {
  Node::OnPointerEnter();
  // The hover font may be bold or italic and so differ in width, which is why entering and leaving
  // both remeasure.
  if (enabled_hover_font_) StyleChanged(true, false);
}

void TextNode::OnPointerLeave() {
  Node::OnPointerLeave();
  if (enabled_hover_font_) StyleChanged(true, false);
}

TextLayout TextNode::CurrentLayout() const {
  GlyphSource* g = Glyphs();
  if (!g || formated_text_.empty()) return {};
  const RectF content = ContentRect();
  TextBoxSpec box{content.Width(), content.Height(), word_wrap_, trimming_, h_align_, v_align_};
  return LayoutText(formated_text_, EffectiveFont(), box, *g);
}

void TextNode::Measure() {
  GlyphSource* g = Glyphs();
  // SetSize and the parent's Realign can lead back here; measuring_ stops such a nested call from
  // recursing.
  if (measuring_ || !g || formated_text_.empty()) return;
  measuring_ = true;
  const RectF content = ContentRect();
  // The space between the control's edge and its content, added back below so that the content
  // area itself fits the text.
  const float pad_w = Width() - content.Width();
  const float pad_h = Height() - content.Height();
  // Without wrapping the current width must not limit the result, so a fixed large box is used.
  // With wrapping the content width decides the breaks. Alignment is irrelevant because only the
  // layout's size is read.
  TextBoxSpec box{word_wrap_ ? content.Width() : kMeasureBoxPx, kMeasureBoxPx, word_wrap_, trimming_,
                  TextAlign::Near, TextAlign::Near};
  const TextLayout layout = LayoutText(formated_text_, EffectiveFont(), box, *g);
  // A wrapped text keeps its width and only the height follows. Otherwise a 57 px line with 10 px
  // of horizontal padding gives 57 + 10 + 4 = 71.
  const float w = word_wrap_ ? Width() : layout.width + pad_w + kAutoSizeSlackPx;
  SetSize(w, layout.height + pad_h + kAutoSizeSlackPx);
  if (Parent()) Parent()->Realign();
  measuring_ = false;
}

void TextNode::RenderPicture() const {
  // Set before the early returns, so an empty result is cached too and is not tried again in every
  // frame. Draw clears it again if an exception escapes.
  picture_valid_ = true;
  picture_ = raster::Bitmap();
  ++picture_generation_;
  GlyphSource* g = Glyphs();
  // An empty raw text draws nothing, even when a prefix or postfix makes the formatted text
  // non-empty.
  if (!g || text_.empty() || formated_text_.empty()) return;
  const FontSpec font = EffectiveFont();
  const TextLayout layout = CurrentLayout();
  const RectF content = ContentRect();

  struct PlacedLine {
    raster::Mask mask;
    int x, y;
  };
  std::vector<PlacedLine> lines;
  int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  for (const TextLine& line : layout.lines) {
    raster::Mask mask = g->Rasterize(line.text, font);
    if (mask.Empty()) continue;
    const int x = static_cast<int>(std::lround(content.left + text_offset_.x + line.x));
    const int y = static_cast<int>(std::lround(content.top + text_offset_.y + line.y));
    // The first visible line seeds the bounds; starting from the zeros would stretch them to the
    // control's origin.
    if (lines.empty()) {
      min_x = x, min_y = y, max_x = x + mask.Width(), max_y = y + mask.Height();
    } else {
      min_x = std::min(min_x, x), min_y = std::min(min_y, y);
      max_x = std::max(max_x, x + mask.Width()), max_y = std::max(max_y, y + mask.Height());
    }
    lines.push_back({std::move(mask), x, y});
  }
  if (lines.empty()) return;

  const bool draw_frame = frame_.enabled && HasAlpha(frame_.color) && frame_.size > 0;
  const bool draw_outline = outline_.enabled && HasAlpha(outline_.color) && outline_.size > 0;
  const bool draw_flat = flat_.enabled && HasAlpha(flat_.color);
  // Frame and outline rings surround the same glyphs, so the larger one sets the margin: sizes 1.5
  // and 1 give 2 pixels. The shadow's reach is added on both sides, whatever the sign of its
  // offset.
  const int margin = static_cast<int>(std::ceil(std::max(draw_frame ? frame_.size : 0.0f, draw_outline ? outline_.size : 0.0f)));
  const int shadow_x = draw_flat ? static_cast<int>(std::ceil(std::fabs(flat_.offset_x))) : 0;
  const int shadow_y = draw_flat ? static_cast<int>(std::ceil(std::fabs(flat_.offset_y))) : 0;

  // Everything is cut to the control's own rectangle.
  const int left = std::max(min_x - margin - shadow_x, 0);
  const int top = std::max(min_y - margin - shadow_y, 0);
  const int right = std::min(max_x + margin + shadow_x, static_cast<int>(std::ceil(Width())));
  const int bottom = std::min(max_y + margin + shadow_y, static_cast<int>(std::ceil(Height())));
  if (right <= left || bottom <= top) return;

  picture_ = raster::Bitmap(right - left, bottom - top);
  // Glyph positions are in the control's coordinates; draw_text subtracts this origin and Draw
  // adds it back.
  picture_origin_ = {static_cast<float>(left), static_cast<float>(top)};
  raster::Painter painter(picture_.View());
  auto draw_text = [&](double dx, double dy, raster::Argb color) {
    for (const PlacedLine& l : lines) {
      painter.DrawMask(l.mask.View(), raster::Affine::Translate(l.x - left + dx, l.y - top + dy), color, 1.0f);
    }
  };
  auto draw_ring = [&](double s, raster::Argb color) {
    const double offsets[8][2] = {{-s, -s}, {0, -s}, {s, -s}, {-s, 0}, {s, 0}, {-s, s}, {0, s}, {s, s}};
    for (const auto& o : offsets) draw_text(o[0], o[1], color);
  };

  // Painting runs from back to front: rear outline, frame, shadow, fill, then the front outline.
  if (draw_outline && outline_.show_at_back) draw_ring(outline_.size, outline_.color);
  if (draw_frame) draw_ring(frame_.size, frame_.color);
  if (draw_flat) draw_text(flat_.offset_x, flat_.offset_y, flat_.color);
  draw_text(0, 0, font.fill);
  // The front ring needs a bitmap of its own, because cutting the glyphs out of picture_ would
  // erase the fill just drawn.
  if (draw_outline && !outline_.show_at_back) {
    // In front, the outline is the eight offsets with the glyphs cut out again.
    raster::Bitmap ring(picture_.Width(), picture_.Height());
    raster::Painter ring_painter(ring.View());
    const double s = outline_.size;
    const double offsets[8][2] = {{-s, -s}, {0, -s}, {s, -s}, {-s, 0}, {s, 0}, {-s, s}, {0, s}, {s, s}};
    for (const auto& o : offsets) {
      for (const PlacedLine& l : lines) {
        ring_painter.DrawMask(l.mask.View(), raster::Affine::Translate(l.x - left + o[0], l.y - top + o[1]),
                              outline_.color, 1.0f);
      }
    }
    // Runs after the rings of all lines are drawn, so a glyph also clears the ring of a
    // neighbouring line that reaches over it.
    for (const PlacedLine& l : lines) {
      for (int y = 0; y < l.mask.Height(); ++y) {
        const int ty = l.y - top + y;
        // The picture is clipped to the control, so parts of a mask can lie outside the ring
        // bitmap.
        if (ty < 0 || ty >= ring.Height()) continue;
        raster::Pixel* row = ring.Row(ty);
        const std::uint8_t* cov = l.mask.Row(y);
        for (int x = 0; x < l.mask.Width(); ++x) {
          const int tx = l.x - left + x;
          if (tx < 0 || tx >= ring.Width() || cov[x] == 0) continue;
          // Scale the ring pixel by what the glyph leaves uncovered.
          const std::uint32_t keep = 255u - cov[x];
          const raster::Pixel p = row[tx];
          // Adding 127 rounds to the nearest value. With coverage 64, keep is 191 and a channel of
          // 200 becomes (38200 + 127) / 255 = 150; full coverage gives 0.
          auto ch = [&](int shift) { return ((((p >> shift) & 0xFFu) * keep + 127) / 255) << shift; };
          row[tx] = ch(24) | ch(16) | ch(8) | ch(0);
        }
      }
    }
    painter.DrawImage(ring.View(), raster::Affine{}, 1.0f);
  }
}

void TextNode::Draw(DrawContext& dc) const {
  if (!picture_valid_) {
    try {
      RenderPicture();
    } catch (...) {
      // Out of memory for the picture: nothing this frame, another try next time.
      picture_ = raster::Bitmap();
      picture_valid_ = false;
      return;
    }
  }
  if (picture_.Empty()) return;
  // Transform and opacity are applied only here, so moving or fading a caption reuses the picture.
  // The generation number tells presampled_ when the content is new.
  presampled_.Draw(dc.canvas, picture_.View(), picture_generation_,
                   dc.transform * raster::Affine::Translate(picture_origin_.x, picture_origin_.y), dc.opacity);
}

}  // namespace nimbril::scene
