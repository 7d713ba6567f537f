/*
 * Builds the icon part of the dialog as scene nodes and switches it between a preview and a dashed
 * placeholder. The constructor makes the whole tree once; later calls only change texts, the
 * bitmap, visibility and the bob animation. Whether the placeholder shows depends on two things,
 * the current bitmap and the dragging flag, and a running drag wins over a picture. Clicks on the
 * group box and the clear button go out through the two callbacks. The dashed outline is computed
 * here as a filled path, one closed shape per dash.
 */
#include "dialogs/shortcut_icon_area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/scene/draw_context.h"

namespace nimbril::dialogs {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kArcSteps = 10;
constexpr raster::Argb kBoxRim = 0xFF5A616Eu;
constexpr raster::Argb kDropGrey = 0xFF8A8F99u;
constexpr raster::Argb kClearFill = 0xFF3A3F4Au;
constexpr float kCaptionHeight = 16;
constexpr float kClearTop = 176;
constexpr float kClearWidth = 80;
constexpr float kClearHeight = 22;

// The centre line of the rounded rectangle, clockwise from the end of the top-left corner.
std::vector<raster::PointF> RoundRectCentreLine(const raster::RectF& box, double radius) {
  // The radius is held to half the shorter side so that opposite corners cannot overlap: a 100 by
  // 40 box asked for 30 gets 20.
  const double r = std::clamp(radius, 0.0, std::min(box.width, box.height) / 2);
  const double left = box.x, top = box.y, right = box.Right(), bottom = box.Bottom();
  const struct {
    double cx, cy, from;
  } corners[] = {{right - r, top + r, -90}, {right - r, bottom - r, 0}, {left + r, bottom - r, 90},
                 {left + r, top + r, 180}};
  std::vector<raster::PointF> points;
  for (const auto& corner : corners) {
    for (int i = 0; i <= kArcSteps; ++i) {
      // With y pointing down a growing angle runs clockwise. The first corner goes from -90 to 0
      // degrees in 10 steps, so it starts at (right - r, top) and adds 11 points.
      const double angle = (corner.from + 90.0 * i / kArcSteps) * kPi / 180;
      points.push_back({corner.cx + r * std::cos(angle), corner.cy + r * std::sin(angle)});
    }
  }
  return points;
}

double Distance(raster::PointF a, raster::PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Outward unit normal of the segment a -> b on a clockwise outline (y pointing down).
raster::PointF Normal(raster::PointF a, raster::PointF b) {
  const double length = Distance(a, b);
  // Points coincide when the radius is 0, and dividing by that length would fail.
  if (length <= 0) return {0, 0};
  // For a top edge from (0, 0) to (10, 0) this gives (0, -1), which points up and so out of the
  // box.
  return {(b.y - a.y) / length, -(b.x - a.x) / length};
}

// A node that draws the placeholder: the dashed box, a ring and a short line under it.
class DropBox final : public scene::Node {
 public:
  void Draw(scene::DrawContext& dc) const override {
    constexpr double kStroke = 5;
    // Insetting by half the stroke puts the outer edge of the dashes on the node's bounds instead
    // of beyond them.
    const raster::RectF box{kStroke / 2, kStroke / 2, Width() - kStroke, Height() - kStroke};
    if (box.Empty()) return;
    dc.canvas.FillPath(DashedRoundRectPath(box, 12, kStroke, 12, 8), dc.transform, raster::Paint::Solid(kDropGrey),
                       dc.opacity);
    const double ring = 34;
    const raster::RectF circle{(Width() - ring) / 2, 26, ring, ring};
    dc.canvas.StrokeRoundRect(circle, ring / 2, 4, dc.transform, kDropGrey, dc.opacity);
    dc.canvas.FillRect({(Width() - 44) / 2.0, 70, 44, 4}, dc.transform, kDropGrey, dc.opacity);
  }
};

// The group box "Icon": a thin rounded frame; its caption is a child.
class IconBox final : public scene::Node {
 public:
  void Draw(scene::DrawContext& dc) const override {
    // The top rim lies at half the caption's height, 8 of 16, so the caption sits across the line;
    // the bottom rim ends at Height() - 0.5.
    const raster::RectF box{0.5, kCaptionHeight / 2.0, Width() - 1, Height() - kCaptionHeight / 2.0 - 0.5};
    if (box.Empty()) return;
    dc.canvas.StrokeRoundRect(box, 4, 1, dc.transform, kBoxRim, dc.opacity);
  }
};

class ClearBack final : public scene::Node {
 public:
  void Draw(scene::DrawContext& dc) const override {
    const raster::Argb fill = IsHovered() ? 0xFF4C5260u : kClearFill;
    dc.canvas.FillRoundRect({0, 0, Width(), Height()}, 4, dc.transform, fill, dc.opacity);
  }
  void OnPointerEnter() override {
    // The fill depends on the hover state, so entering and leaving each need a new drawing.
    Repaint();
    Node::OnPointerEnter();
  }
  void OnPointerLeave() override {
    Repaint();
    Node::OnPointerLeave();
  }
};

scene::FontSpec LabelFont(float size_px) {
  scene::FontSpec font;
  font.family = L"Tahoma";
  font.size_px = size_px;
  font.fill = 0xFFFFFFFFu;
  return font;
}

// A press and release of the left button over the node is a click.
void MakeClickable(scene::Node& node, const std::function<void()>& click) {
  node.SetCursor(scene::Cursor::Hand);
  node.on.pointer_down = [](scene::Node&, scene::PointerEvent& e) {
    if (e.button == scene::PointerButton::Left) e.handled = true;
  };
  // The click runs on release and only while the pointer is still inside, so dragging off the node
  // cancels it. The handler keeps its own copy of click, which may therefore be a temporary.
  node.on.pointer_up = [click](scene::Node& n, scene::PointerEvent& e) {
    if (e.button != scene::PointerButton::Left || !n.ContainsLocal(e.local)) return;
    e.handled = true;
    click();
  };
}

}  // namespace

raster::Path DashedRoundRectPath(const raster::RectF& box, double radius, double width, double dash, double gap) {
  raster::Path path;
  // A positive dash also makes the main loop advance, so it ends even with a gap of 0.
  if (box.Empty() || !(width > 0) || !(dash > 0) || gap < 0) return path;
  std::vector<raster::PointF> line = RoundRectCentreLine(box, radius);
  // The repeated first point closes the outline. That last segment is the top edge, which would
  // otherwise get no dashes.
  line.push_back(line.front());
  // at[i] is the distance along the outline from the start to point i, so a dash position can be
  // turned into a point.
  std::vector<double> at(line.size(), 0);
  for (std::size_t i = 1; i < line.size(); ++i) at[i] = at[i - 1] + Distance(line[i - 1], line[i]);
  const double total = at.back();
  const double half = width / 2;
  // The segment index only moves forward, so positions passed with the same index must not
  // decrease. With points at distances 0, 10 and 25, position 15 falls in segment 1 with t = 5 /
  // 15, a third of the way along.
  auto point_at = [&](double s, std::size_t& segment) {
    while (segment + 2 < line.size() && at[segment + 1] < s) ++segment;
    const double length = at[segment + 1] - at[segment];
    const double t = length > 0 ? (s - at[segment]) / length : 0;
    const raster::PointF a = line[segment], b = line[segment + 1];
    return raster::PointF{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  std::size_t segment = 0;
  for (double start = 0; start < total; start += dash + gap) {
    // The last dash is cut at the end of the outline: with total 50, dash 12 and gap 8 the dashes
    // start at 0, 20 and 40, and the third ends at 50, not 52.
    const double end = std::min(start + dash, total);
    std::vector<raster::PointF> centre;
    std::vector<raster::PointF> normals;
    centre.push_back(point_at(start, segment));
    normals.push_back(Normal(line[segment], line[segment + 1]));
    // Outline points inside the dash are kept so that it bends round a corner instead of cutting
    // across it.
    for (std::size_t i = segment + 1; i + 1 < line.size() && at[i] < end; ++i) {
      centre.push_back(line[i]);
      normals.push_back(Normal(line[i], line[i + 1]));
    }
    // A copy is advanced to the dash's end, leaving segment at its start for the next search.
    std::size_t end_segment = segment;
    centre.push_back(point_at(end, end_segment));
    normals.push_back(Normal(line[end_segment], line[end_segment + 1]));
    path.MoveTo({centre[0].x + normals[0].x * half, centre[0].y + normals[0].y * half});
    for (std::size_t i = 1; i < centre.size(); ++i) {
      path.LineTo({centre[i].x + normals[i].x * half, centre[i].y + normals[i].y * half});
    }
    // The way back along the inner side completes the shape. The index is unsigned, so it is
    // tested before it is decremented and still reaches 0.
    for (std::size_t i = centre.size(); i-- > 0;) {
      path.LineTo({centre[i].x - normals[i].x * half, centre[i].y - normals[i].y * half});
    }
    path.Close();
  }
  return path;
}

ShortcutIconArea::ShortcutIconArea(scene::Node& parent) {
  layout_ = &parent.Add<scene::Node>();
  layout_->SetName(L"Layout1");
  layout_->SetBounds(kIconAreaLeft, kIconAreaTop, kIconAreaWidth, kIconAreaHeight);

  group_ = &layout_->Add<IconBox>();
  group_->SetName(L"gbIcon");
  const float group_left = (kIconAreaWidth - kIconBoxWidth) / 2;
  group_->SetBounds(group_left, 8, kIconBoxWidth, kIconBoxHeight);
  // The lambdas capture this and look at the callback only when clicked, so it may be set later or
  // left empty, but the area must stay alive at the same address while its nodes can be clicked.
  MakeClickable(*group_, [this] {
    if (on_icon_click) on_icon_click();
  });
  group_caption_ = &group_->Add<scene::TextNode>();
  group_caption_->SetHitTest(false);
  group_caption_->SetFont(LabelFont(12));
  group_caption_->SetBounds(10, 0, 60, kCaptionHeight);

  image_ = &group_->Add<scene::ImageNode>();
  image_->SetName(L"Image1");
  image_->SetMode(scene::ImageMode::Fit);
  image_->SetHitTest(false);  // a click on the preview is the group box's
  image_->SetBounds((kIconBoxWidth - kPreviewSize) / 2, kCaptionHeight + (kIconBoxHeight - kCaptionHeight -
                                                                          kPreviewSize) / 2,
                    kPreviewSize, kPreviewSize);

  // The slot is as tall as the placeholder and its bob, so "Margins.Top" moves it down.
  drop_slot_ = &group_->Add<scene::Node>();
  // Like the caption and the preview, the placeholder takes no hits, so a click on it reaches the
  // group box.
  drop_slot_->SetHitTest(false);
  drop_slot_->SetBounds((kIconBoxWidth - kDropSize) / 2, kCaptionHeight + 2, kDropSize, kDropSize + kDropBob);
  drop_ = &drop_slot_->Add<DropBox>();
  drop_->SetName(L"rectDrop");
  drop_->SetHitTest(false);
  drop_->SetSize(kDropSize, kDropSize);
  drop_->SetAlign(scene::Align::Top);
  // Neither picture nor placeholder shows until the first ShowPicture, ClearPicture or drag.
  drop_->SetVisible(false);
  drop_label_ = &drop_->Add<scene::TextNode>();
  drop_label_->SetName(L"lbDrop");
  drop_label_->SetHitTest(false);
  drop_label_->SetFont(LabelFont(13));
  drop_label_->SetHAlign(scene::TextAlign::Center);
  drop_label_->SetBounds(0, 84, kDropSize, 22);
  auto bob = std::make_unique<scene::FloatKeyAnimation>(L"Margins.Top");
  // The first and last values are equal, so the loop repeats without a jump. BeginDragOver starts
  // it.
  bob->keys = {{0, 0}, {0.5, kDropBob}, {1, 0}};
  bob->duration = kDropBobDurationS;
  bob->loop = true;
  bob_ = static_cast<scene::FloatKeyAnimation*>(&drop_->AddAnimation(std::move(bob)));

  auto& clear_back = layout_->Add<ClearBack>();
  clear_back.SetBounds((kIconAreaWidth - kClearWidth) / 2, kClearTop, kClearWidth, kClearHeight);
  MakeClickable(clear_back, [this] {
    if (on_clear_click) on_clear_click();
  });
  clear_ = &clear_back.Add<scene::TextNode>();
  clear_->SetName(L"lbClear");
  clear_->SetHitTest(false);
  clear_->SetFont(LabelFont(12));
  clear_->SetHAlign(scene::TextAlign::Center);
  clear_->SetVAlign(scene::TextAlign::Center);
  clear_->SetBounds(0, 0, kClearWidth, kClearHeight);
}

void ShortcutIconArea::SetTexts(const std::wstring& icon_caption, const std::wstring& drop_here,
                                const std::wstring& clear) {
  group_caption_->SetText(icon_caption);
  drop_label_->SetText(drop_here);
  clear_->SetText(clear);
}

bool ShortcutIconArea::HasPicture() const {
  const raster::SharedBitmap& picture = image_->Bitmap();
  // A bitmap of 2 pixels or less in either direction counts as no picture, so a 2 by 50 one still
  // leaves the placeholder showing.
  return picture && picture.Width() > 2 && picture.Height() > 2;
}

void ShortcutIconArea::ShowPicture(raster::SharedBitmap picture) {
  image_->SetBitmap(std::move(picture));
  // During a drag the new bitmap is only stored; EndDragOver then decides what to show.
  if (!dragging_) ShowPlaceholder(!HasPicture());
}

void ShortcutIconArea::ClearPicture() {
  image_->SetBitmap({});
  ShowPlaceholder(true);
}

void ShortcutIconArea::ShowPlaceholder(bool on) {
  // Both are set together so that exactly one of the two is visible.
  drop_->SetVisible(on);
  image_->SetVisible(!on);
}

void ShortcutIconArea::BeginDragOver() {
  // Repeated calls during one drag must not start the animation again.
  if (dragging_) return;
  dragging_ = true;
  ShowPlaceholder(true);
  bob_->Start();
}

void ShortcutIconArea::EndDragOver() {
  if (!dragging_) return;
  dragging_ = false;
  bob_->Stop();
  // The bob can stop halfway, so the margin is cleared to put the box back at the top of its slot.
  drop_->SetMargins({});
  ShowPlaceholder(!HasPicture());
}

}  // namespace nimbril::dialogs
