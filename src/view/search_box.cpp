/*
 * Builds the search box once under the root and then only moves it between parents. The
 * constructor creates two sibling panels, the box and a hidden result panel, and keeps raw
 * pointers to nodes that the scene tree owns. Place picks the parent from the page state and the
 * result panel's visibility, MoveUnder carries the node across with its focus, and Place then sets
 * bounds relative to the new parent. Result panel visibility must therefore be settled before
 * Place is called.
 */
#include "view/search_box.h"

#include <memory>
#include <utility>

#include "toolkit/host/edit_node.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril {

namespace {

constexpr raster::Argb kFrameFill = 0x32FFFFFFu;
constexpr raster::Argb kFrameStroke = 0x64FFFFFFu;
constexpr float kFrameRadius = 13;  // half the height: a pill
constexpr float kMagnifierLeft = 6;
constexpr float kTextGap = 2;

}  // namespace

SearchBox::SearchBox(scene::Node& root) : root_(root) {
  pnl_sbox_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  pnl_sbox_->SetName(L"pnlSbox");
  pnl_sbox_->SetSize(SearchBoxSize::kPanelWidth, SearchBoxSize::kPanelHeight);
  pnl_sbox_->SetHitTest(false);

  frame_ = &pnl_sbox_->Add<scene::ShapeNode>();
  frame_->SetName(L"rctSearchbox");
  frame_->SetSize(SearchBoxSize::kFrameWidth, SearchBoxSize::kFrameHeight);
  frame_->SetAlign(scene::Align::Center);
  scene::ShapeStyle style;
  style.fill = kFrameFill;
  style.stroke = kFrameStroke;
  style.stroke_thickness = 1;
  style.corner_radius = kFrameRadius;
  frame_->SetStyle(style);
  frame_->SetHitTest(false);

  magnifier_ = &frame_->Add<scene::ImageNode>();
  magnifier_->SetName(L"Image1");
  magnifier_->SetMode(scene::ImageMode::Fit);
  magnifier_->SetBounds(kMagnifierLeft, 0, SearchBoxSize::kMagnifierWidth,
                        SearchBoxSize::kFrameHeight);
  magnifier_->SetHitTest(false);

  // The frame draws the box; the text box itself is see-through and unframed.
  text_ = &frame_->Add<host::TkxEdit>();
  text_->SetName(L"txtSBox");
  // With the constants above the text starts at 6 + 20 + 2 = 28 and is 268 - 28 - 6.5 = 233.5
  // wide, which keeps it out of the rounded right end.
  const float text_left = kMagnifierLeft + SearchBoxSize::kMagnifierWidth + kTextGap;
  text_->SetBounds(text_left, 0, SearchBoxSize::kFrameWidth - text_left - kFrameRadius / 2,
                   SearchBoxSize::kFrameHeight);
  text_->SetBackground(0x00000000u);
  text_->SetFrame({0x00000000u, 0});
  scene::FontSpec font = text_->Font();
  font.size_px = SearchBoxSize::kFontSizePx;
  font.fill = 0xFFFFFFFFu;
  text_->SetFont(font);

  pnl_search_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  pnl_search_->SetName(L"pnlSearch");
  pnl_search_->SetVisible(false);
}

void SearchBox::SetMagnifier(raster::SharedBitmap picture) {
  magnifier_->SetBitmap(std::move(picture));
}

void SearchBox::SetFontFamily(const std::wstring& family) {
  scene::FontSpec font = text_->Font();
  // An empty family keeps the present font, and an equal one avoids setting the same font again.
  if (family.empty() || font.family == family) return;
  font.family = family;
  text_->SetFont(font);
}

void SearchBox::MoveUnder(scene::Node& parent) {
  scene::Node* old_parent = pnl_sbox_->Parent();
  // A box already in place is not detached, so a repeated Place call leaves the tree and the focus
  // alone.
  if (old_parent == &parent || !old_parent) return;
  scene::Scene* scene = pnl_sbox_->GetScene();
  // Focus is read before the node leaves the tree and given back only if the text box ended up in
  // the same scene.
  const bool had_focus = scene && scene->Focused() == text_;
  parent.AddChild(old_parent->RemoveChild(*pnl_sbox_));
  if (had_focus && scene && text_->GetScene() == scene) scene->SetFocus(text_);
}

void SearchBox::Place(scene::Node* page_layer, bool on_page, float page_width, float offset_y) {
  const float height = pnl_sbox_->Height();
  // A 1000 wide layer and an 800 wide page put the box at x = 100. With on_page set but no layer,
  // both this and the next test fail and the box goes to the root.
  if (on_page && page_layer) {
    MoveUnder(*page_layer);
    pnl_sbox_->SetBounds((page_layer->Width() - page_width) / 2, offset_y, page_width, height);
  } else if (!on_page && pnl_search_->Visible()) {
    MoveUnder(*pnl_search_);
    pnl_sbox_->SetBounds((pnl_search_->Width() - page_width) / 2, offset_y, page_width, height);
  } else {
    MoveUnder(root_);
    pnl_sbox_->SetBounds(0, offset_y, page_width, height);
  }
  pnl_sbox_->BringToFront();
}

}  // namespace nimbril
