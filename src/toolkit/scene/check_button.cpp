/*
 * Keeps one picture per checked state and draws the one matching the current state, stretched to
 * the node's size. The path setters store a trimmed path, load through the scene's picture loader
 * and then resize and repaint through ShowCurrent. Paths set before the node is in a scene yield
 * empty pictures until OnAttached loads them again. Pointer events toggle the state and change the
 * brightness that Draw applies through a cached adjusted copy.
 */
#include "toolkit/scene/check_button.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "toolkit/scene/color_adjust.h"
#include "toolkit/scene/draw_context.h"
#include "toolkit/scene/picture_loader.h"
#include "toolkit/scene/scene.h"

namespace nimbril::scene {
namespace {

// Clips the requested rectangle to the source, so a half that reaches past the edge comes out
// smaller, and one wholly outside becomes the empty picture.
raster::SharedBitmap Crop(const raster::SharedBitmap& src, int x, int y, int w, int h) {
  const raster::IntRect r = raster::Intersect({x, y, x + w, y + h}, src->Bounds());
  if (r.Empty()) return EmptyPicture();
  const raster::ConstBitmapView part = src.View().Sub(r);
  return raster::SharedBitmap::Publish(raster::Bitmap::FromPremultiplied(part.pixels, part.width, part.height, part.stride));
}

// Halves are rounded to the even neighbour, as all of the control's sizes are.
int Half(int extent) { return std::max(1, static_cast<int>(std::nearbyint(extent / 2.0))); }

}  // namespace

TkxCheckButton::TkxCheckButton() {
  SetSize(kCheckButtonDefaultSizePx, kCheckButtonDefaultSizePx);
  SetCursor(Cursor::Hand);
  SetCanFocus(true);
}

// Falls back to the empty picture when there is no path, no scene, no loader or no loaded result,
// so callers need no null check.
raster::SharedBitmap TkxCheckButton::Load(const std::wstring& path) const {
  PictureLoader* loader = GetScene() ? GetScene()->Pictures() : nullptr;
  if (path.empty() || !loader) return EmptyPicture();
  raster::SharedBitmap picture = loader->Load(path);
  return picture ? picture : EmptyPicture();
}

// Call this after the state or a picture has changed: with auto size on, the two pictures may
// differ in size, so the node has to follow the one now shown.
void TkxCheckButton::ShowCurrent() {
  const raster::SharedBitmap& picture = CurrentPicture();
  if (auto_size_ && picture) SetSize(static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
  Repaint();
}

void TkxCheckButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  ShowCurrent();
  // Raised last, so the handler sees the new state, picture and size. Setting the same value again
  // returns early above and raises nothing.
  if (on_change) on_change(*this);
}

void TkxCheckButton::LoadSingle(bool checked_picture) {
  (checked_picture ? checked_picture_ : unchecked_picture_) = Load(checked_picture ? src_checked_ : src_unchecked_);
}

void TkxCheckButton::LoadComb() {
  const raster::SharedBitmap comb = src_comb_.empty() ? raster::SharedBitmap() : Load(src_comb_);
  if (!comb || comb == EmptyPicture()) {
    unchecked_picture_ = checked_picture_ = EmptyPicture();
    return;
  }
  // Side by side when wider than tall, else one above the other; unchecked first.
  if (comb.Width() > comb.Height()) {
    // Rounding to even matters for odd widths: 57 gives 28, leaving the last column unused, while
    // 55 also gives 28 and Crop trims the second picture to 27.
    const int half = Half(comb.Width());
    unchecked_picture_ = Crop(comb, 0, 0, half, comb.Height());
    checked_picture_ = Crop(comb, half, 0, half, comb.Height());
  } else {
    const int half = Half(comb.Height());
    unchecked_picture_ = Crop(comb, 0, 0, comb.Width(), half);
    checked_picture_ = Crop(comb, 0, half, comb.Width(), half);
  }
}

void TkxCheckButton::SetSrcChecked(const std::wstring& path) {
  const std::wstring trimmed = Trim(path);
  if (trimmed == src_checked_) return;
  // The path is stored before loading because LoadSingle reads it from the member.
  src_checked_ = trimmed;
  LoadSingle(true);
  ShowCurrent();
}

void TkxCheckButton::SetSrcUnChecked(const std::wstring& path) {
  const std::wstring trimmed = Trim(path);
  if (trimmed == src_unchecked_) return;
  src_unchecked_ = trimmed;
  LoadSingle(false);
  ShowCurrent();
}

void TkxCheckButton::SetSrcComb(const std::wstring& path) {
  const std::wstring trimmed = Trim(path);
  if (trimmed == src_comb_) return;
  src_comb_ = trimmed;
  LoadComb();
  // The picture matching the state (a checked dot stays checked on screen).
  ShowCurrent();
}

void TkxCheckButton::OnAttached() {
  // Pictures named before the button reached a scene are loaded now.
  if (!src_comb_.empty()) {
    LoadComb();
  } else {
    if (!src_checked_.empty()) LoadSingle(true);
    if (!src_unchecked_.empty()) LoadSingle(false);
  }
  // With no path set at all the button keeps the size it already has.
  if (!src_comb_.empty() || !src_checked_.empty() || !src_unchecked_.empty()) ShowCurrent();
}

void TkxCheckButton::SetMouseHotBrightness(int v) {
  hot_brightness_ = std::clamp(v, -100, 100);
  // The value shows only under the pointer, so a repaint at other times would change nothing.
  if (IsHovered()) Repaint();
}

void TkxCheckButton::SetMouseDownBrightness(int v) {
  down_brightness_ = std::clamp(v, -100, 100);
  if (IsPressed()) Repaint();
}

void TkxCheckButton::SetAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  // Switching auto size off leaves the current size in place; switching it on adopts the picture's
  // size at once.
  if (on) ShowCurrent();
}

// A press dragged off the button is no longer hovered, so it falls through to 0 and the picture is
// drawn unadjusted.
int TkxCheckButton::CurrentBrightness() const {
  if (IsPressed() && IsHovered()) return down_brightness_;
  if (IsHovered()) return hot_brightness_;
  return 0;
}

void TkxCheckButton::OnPointerDown(PointerEvent& e) {
  Node::OnPointerDown(e);
  Repaint();
  // The toggle happens on the press, not the release, and for the left button alone. It comes last
  // because it can run the on_change handler.
  if (e.button == PointerButton::Left) SetChecked(!checked_);
}

void TkxCheckButton::OnPointerUp(PointerEvent& e) {
  Node::OnPointerUp(e);
  Repaint();
}

void TkxCheckButton::OnPointerEnter() {
  Node::OnPointerEnter();
  Repaint();
}

void TkxCheckButton::OnPointerLeave() {
  Node::OnPointerLeave();
  Repaint();
}

void TkxCheckButton::Draw(DrawContext& dc) const {
  const raster::SharedBitmap& picture = CurrentPicture();
  if (!picture || Width() <= 0 || Height() <= 0) return;
  const int brightness = CurrentBrightness();
  raster::ConstBitmapView view = picture.View();
  if (brightness != 0) {
    // The adjusted copy is rebuilt when the picture's id or the brightness differs from the last
    // adjusted draw, or when none exists yet. Any new input to the adjustment must join this key,
    // or stale pixels would be drawn.
    if (adjusted_source_ != picture.Id() || adjusted_brightness_ != brightness || !adjusted_) {
      adjusted_ = raster::SharedBitmap::Publish(AdjustBrightness(view, brightness));
      adjusted_source_ = picture.Id();
      adjusted_brightness_ = brightness;
    }
    view = adjusted_.View();
  }
  // Maps picture pixels onto the node's box: a picture 28 wide in a node 56 wide is scaled by 2
  // horizontally.
  const raster::Affine place =
      dc.transform * raster::Affine::Scale(Width() / view.width, Height() / view.height);
  dc.canvas.DrawImage(view, place, dc.opacity);
}

}  // namespace nimbril::scene
