/*
 * Draws a rounded panel with a title band and fills it with two child nodes, a text node for the
 * title and a round button that reports clicks through on_close_click. The constructor makes the
 * title and the button before it sets the padding, since setting the padding also places the
 * title. A resize comes in through OnResized and moves the title again, while the button keeps its
 * fixed spot. DragsWindowAt asks the scene which node lies under a point, so controls laid inside
 * the frame keep their presses to themselves.
 */
#include "dialogs/hud_frame.h"

#include <algorithm>

#include "toolkit/scene/draw_context.h"
#include "toolkit/scene/scene.h"

namespace nimbril::dialogs {
namespace {

constexpr raster::Argb kPanel = 0xF0202329u;
constexpr raster::Argb kTitleBand = 0xFF2B2F37u;
constexpr raster::Argb kRim = 0xFF4A505Cu;
constexpr float kCornerRadius = 6;

// The round close button: a red disc with a dark cross, lighter under the pointer.
// A press and a release over it is a click.
class HudCloseButton final : public scene::Node {
 public:
  // Keeps a reference to the frame, which has to outlive the button; it does, as the button is
  // added as the frame's own child.
  explicit HudCloseButton(TkxHudFrame& frame) : frame_(frame) {
    SetName(kHudClosePart);
    SetBounds(kHudCloseLeft, kHudCloseTop, kHudCloseSize, kHudCloseSize);
    SetCursor(scene::Cursor::Hand);
  }

  void Draw(scene::DrawContext& dc) const override {
    const float size = Width();
    const raster::Argb disc = IsHovered() ? 0xFFFF6A5Eu : 0xFFE0483Du;
    dc.canvas.FillRoundRect({0, 0, size, size}, size / 2, dc.transform, disc, dc.opacity);
    // The cross: two bars turned about the centre.
    const double c = size / 2.0;
    // Sized from the button: at 14 the centre is 7, so the bar starts at 2.8, 6.2 and is 8.4 long
    // and 1.6 thick.
    const raster::RectF bar{c - size * 0.3, c - 0.8, size * 0.6, 1.6};
    for (double angle : {45.0, -45.0}) {
      const raster::Affine turned = dc.transform * raster::Affine::RotateAbout(angle, c, c);
      dc.canvas.FillRect(bar, turned, 0xCC3A0E0Au, dc.opacity);
    }
  }

  void OnPointerDown(scene::PointerEvent& e) override {
    // Pressing another button while the left one is down clears the flag, so the release that
    // follows is no click. The event is marked handled whichever button it was.
    pressed_ = e.button == scene::PointerButton::Left;
    e.handled = true;
    Node::OnPointerDown(e);
  }

  void OnPointerUp(scene::PointerEvent& e) override {
    // Worked out before the flag is cleared. A release outside the button gives no click, so a
    // press can be called off by dragging away.
    const bool click = pressed_ && e.button == scene::PointerButton::Left && ContainsLocal(e.local);
    pressed_ = false;
    Node::OnPointerUp(e);
    // Last: the handler may close the dialog.
    if (click && frame_.on_close_click) frame_.on_close_click(*this);
  }

  void OnPointerEnter() override {
    // Draw picks the disc colour from the hover state, so entering and leaving must both ask for a
    // new picture.
    Repaint();
    Node::OnPointerEnter();
  }
  void OnPointerLeave() override {
    Repaint();
    Node::OnPointerLeave();
  }

 private:
  TkxHudFrame& frame_;
  bool pressed_ = false;
};

}  // namespace

TkxHudFrame::TkxHudFrame() {
  title_ = &Add<scene::TextNode>();
  title_->SetName(kHudTitlePart);
  // The title takes no hits of its own, so a press on the text falls through to the frame and can
  // drag the window.
  title_->SetHitTest(false);
  scene::FontSpec font;
  font.family = L"Tahoma";
  font.size_px = 13;
  font.bold = true;
  font.fill = 0xFFF0F2F5u;
  title_->SetFont(font);
  title_->SetHAlign(scene::TextAlign::Center);
  title_->SetVAlign(scene::TextAlign::Center);
  title_->SetTrimming(scene::Trimming::EllipsisCharacter);
  close_ = &Add<HudCloseButton>(*this);
  SetPadding({10, kHudTitleHeight, 10, 10});  // places the title too
}

const std::wstring& TkxHudFrame::Title() const { return title_->Text(); }

void TkxHudFrame::SetTitle(const std::wstring& title) { title_->SetText(title); }

scene::Node* TkxHudFrame::StylePart(std::wstring_view name) const {
  if (name == kHudClosePart) return close_;
  if (name == kHudTitlePart) return title_;
  return nullptr;
}

bool TkxHudFrame::DragsWindowAt(scene::PointF scene_point) const {
  // The hit test needs a scene, and a frame that is not showing has no surface to drag by.
  if (!allow_drag_ || !GetScene() || !IsShowing()) return false;
  const scene::Node* hit = GetScene()->HitTest(scene_point);
  // The hit is the node found at the point. The close button or a control gives its own node,
  // which matches neither, so a press there drags nothing.
  return hit == this || hit == title_;
}

void TkxHudFrame::OnResized() { PlaceTitle(); }

void TkxHudFrame::PlaceTitle() {
  if (!title_) return;  // padding set while the frame is being made
  // Centred over the whole width, clear of the close button on both sides.
  const float inset = kHudCloseLeft + kHudCloseSize + 6;
  // The inset is 16 + 14 + 6 = 36, so a frame 300 wide gives a title 228 wide. Under a width of 72
  // the difference turns negative and is held at 0.
  title_->SetBounds(inset, 8, std::max(Width() - 2 * inset, 0.0f), kHudTitleHeight - 16);
}

void TkxHudFrame::Draw(scene::DrawContext& dc) const {
  const raster::RectF box{0, 0, Width(), Height()};
  if (box.Empty()) return;
  dc.canvas.FillRoundRect(box, kCornerRadius, dc.transform, kPanel, dc.opacity);
  // The band is the same rounded box cut off at 36, so its top corners follow the panel's and its
  // lower edge is straight. The clip is in device space, hence the mapped rectangle.
  dc.canvas.PushClip(raster::EnclosingRect(dc.transform.MapRect({0, 0, Width(), kHudTitleHeight - 4})));
  dc.canvas.FillRoundRect(box, kCornerRadius, dc.transform, kTitleBand, dc.opacity);
  dc.canvas.PopClip();
  // Drawn last and after the clip is taken off, so the rim runs round the whole box and lies over
  // both fills.
  dc.canvas.StrokeRoundRect(box, kCornerRadius, 1, dc.transform, kRim, dc.opacity);
}

}  // namespace nimbril::dialogs
