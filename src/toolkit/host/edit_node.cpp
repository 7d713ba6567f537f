/*
 * Joins an EditBuffer, which holds text and selection, to the scene's input, fonts and drawing.
 * Handlers change the buffer, then edits finish in AfterEdit and caret moves in ScrollToCaret,
 * which AfterEdit also calls and which restarts the blinking. Drawing, hit testing and the caret
 * rectangle all rest on PrefixWidth shifted by scroll_, so they agree on where a character stands.
 * The text is rasterized once into mask_ and reused until the text, the font or the password mode
 * clears mask_valid_.
 */
#include "toolkit/host/edit_node.h"

#include <algorithm>
#include <cmath>

#include "toolkit/host/edit_clear_button.h"
#include "toolkit/scene/draw_context.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"

namespace nimbril::host {

namespace {

constexpr wchar_t kPasswordChar = 0x25CF;  // a black circle
constexpr float kCaretWidthPx = 1;

raster::IntRect CoveringRect(const raster::RectF& r) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
          static_cast<int>(std::ceil(r.Right())), static_cast<int>(std::ceil(r.Bottom()))};
}

}  // namespace

TkxEdit::TkxEdit() {
  font_.fill = 0xFF000000u;
  font_.size_px = 13;
  SetCanFocus(true);
  SetCursor(scene::Cursor::IBeam);
  SetPadding({4, 2, 4, 2});
  SetSize(120, 22);
  // The timer stays off until RestartBlink finds the box focused.
  blink_.SetEnabled(false);
  blink_.SetOnTimer([this](TXTimer&) {
    caret_on_ = !caret_on_;
    Repaint();
  });
}

void TkxEdit::SetCaretBlinkMs(std::uint32_t ms) {
  blink_ms_ = ms;
  RestartBlink();
}

void TkxEdit::RestartBlink() {
  if (!caret_on_) Repaint();
  caret_on_ = true;
  blink_.SetEnabled(false);
  // With no blink time or no focus the timer stays off and caret_on_ stays true, which gives a
  // steady caret; Draw tests the focus itself.
  if (blink_ms_ == 0 || !IsFocused()) return;
  blink_.SetInterval(blink_ms_);
  blink_.SetEnabled(true);
}

void TkxEdit::OnGotFocus() {
  Node::OnGotFocus();
  RestartBlink();
}

void TkxEdit::OnLostFocus() {
  Node::OnLostFocus();
  blink_.SetEnabled(false);
  caret_on_ = true;
}

void TkxEdit::SetClearButtonEnabled(bool on) {
  // Returning when nothing changes keeps the padding right: it grows by the button's 16 pixels
  // once when switched on and gives the same 16 back when switched off, so a right padding of 4
  // goes to 20 and back to 4.
  if (on == (clear_button_ != nullptr)) return;
  scene::Thickness padding = Padding();
  if (on) {
    clear_button_ = &Add<EditClearButton>();
    clear_button_->SetColor(font_.fill);
    clear_button_->on_click = [this] {
      SetText(L"");
      if (scene::Scene* scene = GetScene()) scene->SetFocus(this);
    };
    padding.right += EditClearButton::kSizePx;
  } else {
    // The child is removed while the pointer still refers to it; the pointer must then be cleared,
    // because OnResized below and every later UpdateClearButton test it.
    RemoveChild(*clear_button_);
    clear_button_ = nullptr;
    padding.right -= EditClearButton::kSizePx;
  }
  SetPadding(padding);
  OnResized();
}

void TkxEdit::OnResized() {
  if (clear_button_) {
    const float size = EditClearButton::kSizePx;
    // Two pixels from the right edge and centred on a whole pixel: in a box of 120 by 22 the
    // button stands at (102, 3).
    clear_button_->SetBounds(Width() - size - 2, std::round((Height() - size) / 2), size, size);
  }
  UpdateClearButton();
  ScrollToCaret();
}

void TkxEdit::UpdateClearButton() {
  if (clear_button_) clear_button_->SetVisible(!buffer_.Text().empty());
}

void TkxEdit::SetText(const std::wstring& text) {
  const bool changed = buffer_.SetText(text);
  // Called even when the text is the same, because the caret has moved to the end; on_change is
  // raised only for a real difference.
  AfterEdit(changed);
}

void TkxEdit::SetPassword(bool on) {
  if (password_ == on) return;
  WillChange();
  password_ = on;
  mask_valid_ = false;
  ScrollToCaret();
}

void TkxEdit::SetBackground(raster::Argb color) {
  if (background_ == color) return;
  WillChange();
  background_ = color;
}

void TkxEdit::SetFrame(const EditFrame& frame) {
  if (frame_ == frame) return;
  WillChange();
  frame_ = frame;
}

void TkxEdit::SetFont(const scene::FontSpec& font) {
  if (font_ == font) return;
  WillChange();
  font_ = font;
  mask_valid_ = false;
  if (clear_button_) clear_button_->SetColor(font_.fill);
  ScrollToCaret();
}

void TkxEdit::Select(std::size_t anchor, std::size_t caret) {
  WillChange();
  // The first call puts caret and anchor together, the second moves the caret alone. Swapping them
  // would lose the anchor.
  buffer_.SetCaret(anchor, false);
  buffer_.SetCaret(caret, true);
  ScrollToCaret();
}

void TkxEdit::SelectAll() {
  WillChange();
  buffer_.SelectAll();
  ScrollToCaret();
}

void TkxEdit::InsertText(const std::wstring& text) {
  if (read_only_) return;
  AfterEdit(buffer_.Insert(text));
}

void TkxEdit::DeleteSelection() {
  if (read_only_) return;
  AfterEdit(buffer_.DeleteSelection());
}

std::wstring TkxEdit::Shown() const {
  // One circle for each code unit, not for each character, so buffer offsets are valid in the
  // shown text too and PrefixWidth needs no conversion.
  return password_ ? std::wstring(buffer_.Text().size(), kPasswordChar) : buffer_.Text();
}

float TkxEdit::PrefixWidth(std::size_t length) const {
  scene::GlyphSource* glyphs = GetScene() ? GetScene()->Glyphs() : nullptr;
  // Outside a scene, or without a glyph source, every width is 0, which also brings the scroll
  // offset to 0.
  if (!glyphs || length == 0) return 0;
  const std::wstring shown = Shown();
  return glyphs->MeasureWidth(std::wstring_view(shown).substr(0, std::min(length, shown.size())), font_);
}

float TkxEdit::LineHeight() const {
  scene::GlyphSource* glyphs = GetScene() ? GetScene()->Glyphs() : nullptr;
  return glyphs ? glyphs->LineHeight(font_) : font_.size_px;
}

float TkxEdit::TextTop() const {
  const scene::RectF content = ContentRect();
  return std::round(content.top + (content.Height() - LineHeight()) / 2);
}

scene::RectF TkxEdit::CaretRect() const {
  const float x = ContentRect().left + PrefixWidth(buffer_.Caret()) - scroll_;
  const float top = TextTop();
  return {x, top, x + kCaretWidthPx, top + LineHeight()};
}

std::size_t TkxEdit::PositionAt(float local_x) const {
  const float x = local_x - ContentRect().left + scroll_;
  const std::size_t n = buffer_.Text().size();
  // Widths grow with the prefix: find the first stop past x, then the nearer side.
  std::size_t lo = 0, hi = n;
  // With stops at 0, 7 and 14 and x at 9, the search ends on the stop at 14; x is 2 from the stop
  // before and 5 from this one, so the result is position 1. An x past the text gives its end, an
  // x before it gives 0.
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (PrefixWidth(mid) < x) lo = mid + 1; else hi = mid;
  }
  if (lo > 0 && x - PrefixWidth(lo - 1) < PrefixWidth(lo) - x) --lo;
  return lo;
}

// Moves the text only as far as the caret needs. With 111 visible pixels and the caret at the end
// of 200 pixels of text, scroll becomes 89; when deleting shortens the text to 150, the clamp
// pulls it back to 39. One pixel of the content width is kept free for the caret itself.
void TkxEdit::ScrollToCaret() {
  RestartBlink();
  const float visible = std::max(0.0f, ContentRect().Width() - kCaretWidthPx);
  const float caret_x = PrefixWidth(buffer_.Caret());
  const float total = PrefixWidth(buffer_.Text().size());
  float scroll = scroll_;
  if (caret_x - scroll > visible) scroll = caret_x - visible;
  if (caret_x < scroll) scroll = caret_x;
  // No empty room on the right while there is hidden text on the left.
  scroll = std::clamp(scroll, 0.0f, std::max(0.0f, total - visible));
  if (scroll != scroll_) {
    WillChange();
    scroll_ = scroll;
  }
}

void TkxEdit::AfterEdit(bool text_changed) {
  WillChange();
  if (text_changed) mask_valid_ = false;
  UpdateClearButton();
  ScrollToCaret();
  // Raised last, when the button, the scroll offset and the mask flag already match the new text.
  // A handler may call SetText; it is entered again only if that text differs.
  if (text_changed && on_change) on_change(*this);
}

bool TkxEdit::HandleEditKey(const scene::KeyEvent& e) {
  const bool shift = e.modifiers.shift, ctrl = e.modifiers.ctrl;
  switch (e.key) {
    case keys::kLeft: WillChange(); buffer_.MoveLeft(shift, ctrl); ScrollToCaret(); return true;
    case keys::kRight: WillChange(); buffer_.MoveRight(shift, ctrl); ScrollToCaret(); return true;
    case keys::kHome: WillChange(); buffer_.Home(shift); ScrollToCaret(); return true;
    case keys::kEnd: WillChange(); buffer_.End(shift); ScrollToCaret(); return true;
    case keys::kBack:
      // A read-only box still reports the key as handled.
      if (!read_only_) AfterEdit(buffer_.Backspace(ctrl));
      return true;
    case keys::kDelete:
      // Shift+Delete edits nothing here, yet it counts as handled.
      if (!read_only_ && !shift) AfterEdit(buffer_.Delete(ctrl));
      return true;
    case keys::kA:
      // A plain A is no edit key; letters come in through OnCharacter.
      if (!ctrl) return false;
      SelectAll();
      return true;
    default: return false;
  }
}

void TkxEdit::OnKeyDown(scene::KeyEvent& e) {
  if (on_key_down) on_key_down(*this, e);
  if (e.handled) return;
  // The owner and then the base class can each take the key, so handled is tested after both
  // before the box edits.
  Node::OnKeyDown(e);
  if (e.handled) return;
  if (HandleEditKey(e)) e.handled = true;
}

void TkxEdit::OnCharacter(scene::KeyEvent& e) {
  Node::OnCharacter(e);
  // Ctrl alone or Alt alone is refused; both together or neither pass.
  if (e.handled || read_only_ || e.modifiers.ctrl != e.modifiers.alt) return;  // AltGr is Ctrl+Alt
  // Enter, Tab and Backspace can arrive as characters as well. Without this test SanitizeLine
  // would turn Enter and Tab into a space, and a dropped character would still delete the
  // selection.
  if (e.character < 0x20 || e.character == 0x7F) return;
  AfterEdit(buffer_.Insert(std::wstring_view(&e.character, 1)));
  e.handled = true;
}

void TkxEdit::OnPointerDown(scene::PointerEvent& e) {
  Node::OnPointerDown(e);
  if (e.button != scene::PointerButton::Left) return;
  WillChange();
  // With Shift the old anchor stays and the selection grows to the pointer; otherwise a new
  // selection starts here.
  buffer_.SetCaret(PositionAt(e.local.x), e.modifiers.shift);
  selecting_ = true;
  ScrollToCaret();
}

void TkxEdit::OnPointerMove(scene::PointerEvent& e) {
  Node::OnPointerMove(e);
  if (!selecting_ || !IsPressed()) return;
  WillChange();
  buffer_.SetCaret(PositionAt(e.local.x), true);
  ScrollToCaret();
}

void TkxEdit::OnPointerUp(scene::PointerEvent& e) {
  Node::OnPointerUp(e);
  selecting_ = false;
}

void TkxEdit::OnDoubleClick(scene::PointerEvent& e) {
  Node::OnDoubleClick(e);
  WillChange();
  buffer_.SelectWordAt(PositionAt(e.local.x));
  // Ends the drag begun by the press, so a small move before the release does not replace the
  // selected word.
  selecting_ = false;
  ScrollToCaret();
}

void TkxEdit::Draw(scene::DrawContext& dc) const {
  if (Width() <= 0 || Height() <= 0) return;
  // Half the thickness on each side leaves room for a stroke centred on the box's edge: a frame of
  // 1 in a width of 120 gives a box of 119 starting at 0.5.
  const float inset = frame_.thickness > 0 ? frame_.thickness / 2 : 0;
  const raster::RectF box{inset, inset, std::max(0.0f, Width() - 2 * inset), std::max(0.0f, Height() - 2 * inset)};
  dc.canvas.FillRect(box, dc.transform, background_, dc.opacity);
  if (frame_.thickness > 0) dc.canvas.StrokeRoundRect(box, 0, frame_.thickness, dc.transform, frame_.color, dc.opacity);

  scene::GlyphSource* glyphs = GetScene() ? GetScene()->Glyphs() : nullptr;
  if (!glyphs) return;
  // Built on the first drawing after a change. Without a glyph source the function has returned
  // above and the flag stays false, so the mask is made once a source exists.
  if (!mask_valid_) {
    mask_ = glyphs->Rasterize(Shown(), font_);
    mask_valid_ = true;
  }
  const scene::RectF content = ContentRect();
  // Keeps scrolled text out of the padding and from under the clear button. A return added below
  // must pop this clip first.
  dc.canvas.PushClip(CoveringRect(dc.transform.MapRect(scene::ToRaster(content))));
  const float text_x = content.left - scroll_;
  const float top = TextTop();
  const raster::Affine text_to_target = dc.transform * raster::Affine::Translate(text_x, top);
  const bool focused = IsFocused();
  // The selection is kept without focus but not shown; the text is then drawn in its plain colour.
  if (buffer_.HasSelection() && focused) {
    const float x0 = text_x + PrefixWidth(buffer_.SelectionStart());
    const float x1 = text_x + PrefixWidth(buffer_.SelectionEnd());
    const raster::RectF sel{x0, top, x1 - x0, LineHeight()};
    dc.canvas.FillRect(sel, dc.transform, selection_color_, dc.opacity);
    if (!mask_.Empty()) {
      dc.canvas.DrawMask(mask_.View(), text_to_target, font_.fill, dc.opacity);
      // The selected part again in white, clipped to the highlight.
      dc.canvas.PushClip(CoveringRect(dc.transform.MapRect(sel)));
      dc.canvas.DrawMask(mask_.View(), text_to_target, 0xFFFFFFFFu, dc.opacity);
      dc.canvas.PopClip();
    }
  } else if (!mask_.Empty()) {
    dc.canvas.DrawMask(mask_.View(), text_to_target, font_.fill, dc.opacity);
  }
  if (focused && !read_only_ && caret_on_) {
    const scene::RectF caret = CaretRect();
    dc.canvas.FillRect(scene::ToRaster(caret), dc.transform, font_.fill, dc.opacity);
  }
  dc.canvas.PopClip();
}

}  // namespace nimbril::host
