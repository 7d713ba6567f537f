#pragma once
// The caption control: a text with alignment, word wrap, trimming (including
// the path ellipsis), auto-sizing, a halo drawn from eight offsets, a flat
// shadow, an outline and a hover font. The text, halo and shadow are composed
// once into a cached picture, so a frame costs one image draw per caption.
#include <functional>
#include <string>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/presampled_image.h"
#include "toolkit/scene/text_format.h"
#include "toolkit/scene/text_layout.h"

namespace nimbril::scene {

struct TextFrameStyle {
  bool enabled = false;
  float size = 1;
  raster::Argb color = 0x3A000000u;
  friend bool operator==(const TextFrameStyle&, const TextFrameStyle&) = default;
};

struct FlatShadowStyle {
  bool enabled = false;
  float offset_x = 0;
  float offset_y = 1;
  raster::Argb color = 0x80FFFFFFu;
  friend bool operator==(const FlatShadowStyle&, const FlatShadowStyle&) = default;
};

// The glyph sources give coverage masks, not outlines, so the outline is the
// mask drawn at eight offsets of `size` rather than a stroke of the contours.
struct OutlineStyle {
  bool enabled = false;
  float size = 1;
  raster::Argb color = 0xFF000000u;
  bool show_at_back = false;
  friend bool operator==(const OutlineStyle&, const OutlineStyle&) = default;
};

// A stored colour (red in the lowest byte) with an opacity as ARGB: alpha is
// opacity x 255 truncated, 255 from opacity 1 up, 0 below 0.
raster::Argb ColorRefToArgb(std::uint32_t colorref, double opacity);

class TextNode : public Node {
 public:
  explicit TextNode(PositionMode mode = PositionMode::TopLeft);

  const std::wstring& Text() const { return text_; }
  void SetText(const std::wstring& text);
  const std::wstring& FormatedText() const { return formated_text_; }
  const TextFormatOptions& FormatOptions() const { return format_; }
  void SetFormatOptions(TextFormatOptions options);

  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& font);
  const FontSpec& HoverFont() const { return hover_font_; }
  void SetHoverFont(const FontSpec& font);
  bool EnabledHoverFont() const { return enabled_hover_font_; }
  void SetEnabledHoverFont(bool on);
  // The font in effect now: the hover font's style and fill while hovered.
  FontSpec EffectiveFont() const;

  TextAlign HAlign() const { return h_align_; }
  TextAlign VAlign() const { return v_align_; }
  void SetHAlign(TextAlign a);
  void SetVAlign(TextAlign a);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  scene::Trimming Trimming() const { return trimming_; }
  void SetTrimming(scene::Trimming t);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);

  const TextFrameStyle& TextFrame() const { return frame_; }
  void SetTextFrame(const TextFrameStyle& f);
  const FlatShadowStyle& FlatStyle() const { return flat_; }
  void SetFlatStyle(const FlatShadowStyle& f);
  const OutlineStyle& Outline() const { return outline_; }
  void SetOutline(const OutlineStyle& o);
  PointF TextOffset() const { return text_offset_; }
  void SetTextOffset(PointF offset);

  std::function<void(TextNode&)> on_change;        // after FormatedText changes
  std::function<void(TextNode&)> on_font_changed;  // after a font, frame or outline change

  // Lays the text out as it is drawn now (empty without a glyph source).
  TextLayout CurrentLayout() const;
  // Sizes the control to its text (what AutoSize does on every change).
  void Measure();

  void Draw(DrawContext& dc) const override;
  void OnPointerEnter() override;
  void OnPointerLeave() override;

 protected:
  void OnResized() override { InvalidatePicture(); }
  void OnAttached() override;

 private:
  GlyphSource* Glyphs() const;
  void Rebuild();  // FormatedText from Text
  void InvalidatePicture();
  void StyleChanged(bool remeasure, bool font_event);
  void RenderPicture() const;

  std::wstring text_;
  std::wstring formated_text_;
  TextFormatOptions format_;
  FontSpec font_;
  FontSpec hover_font_;
  bool enabled_hover_font_ = false;
  TextAlign h_align_ = TextAlign::Near;
  TextAlign v_align_ = TextAlign::Near;
  bool word_wrap_ = false;
  scene::Trimming trimming_ = scene::Trimming::None;
  bool auto_size_ = false;
  bool measuring_ = false;
  TextFrameStyle frame_;
  FlatShadowStyle flat_;
  OutlineStyle outline_;
  PointF text_offset_;

  // The composed picture, in own coordinates at picture_origin_.
  mutable bool picture_valid_ = false;
  mutable raster::Bitmap picture_;
  mutable PointF picture_origin_;
  mutable std::uint64_t picture_generation_ = 0;  // names the picture's content
  mutable PresampledImage presampled_;
};

}  // namespace nimbril::scene
