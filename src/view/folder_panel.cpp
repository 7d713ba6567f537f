/*
 * Shows one folder at a time as a pop-over on its own page, lets its name be edited, and hands
 * drags and drops on to the folder item operations. Opening lends the page's item layers to two
 * row nodes and the children's layout to the backdrop, notes the rest positions and starts the
 * animations; a one-shot timer then completes the opening, and later the closing, which gives the
 * nodes back. In between, a guard kept in the backdrop's tag refuses a further open or close. The
 * open folder is held as an id and looked up on use, since timers and waits let the item list
 * change. CloseAtOnce is the way back without animation and has to run before the pages are
 * destroyed, because the borrowed nodes then sit under a page.
 */
#include "view/folder_panel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/launcher_settings.h"
#include "base/callback_guard.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/items_store.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/shape_nodes.h"
#include "toolkit/scene/text_node.h"
#include "view/edit_mode_access.h"
#include "view/folder_services.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/page_arrange.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

constexpr double kOpenSeconds = 0.3;
constexpr double kBackdropFadeInSeconds = 0.1;
constexpr double kDimSeconds = 0.2;
constexpr double kCloseSeconds = 0.2;
constexpr double kCloseFadeSeconds = 0.1;
constexpr double kBackdropFadeOutDelay = 0.12;
constexpr std::uint32_t kDragOutPauseMs = 20;
constexpr std::uint32_t kDragOutSettleMs = 300;
constexpr std::uint32_t kDissolveGapMs = 200;
constexpr std::uint32_t kNewFolderOpenDelayMs = 50;
constexpr float kShadowStripHeight = 34;
constexpr float kArrowWidth = 90;
constexpr float kArrowHeight = 61;
constexpr int kTileInset = 40;  // the tile is cut from inside the picture's rounded frame

// Each step of a sequence may fail on its own; the rest of the sequence still runs.
template <typename F>
void Step(F&& body) {
  GuardCallback(std::forward<F>(body));
}

// Off and then on, so that a timer already running counts its whole interval again from now.
void Restart(TXTimer& timer) {
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

// Moves node under parent (kept where it is when it is there already).
void MoveUnder(scene::Node& node, scene::Node& parent) {
  // A node without a parent is left alone too, as there is no owner to take it from. Otherwise
  // what the old parent releases goes straight to the new one.
  scene::Node* old = node.Parent();
  if (!old || old == &parent) return;
  parent.AddChild(old->RemoveChild(node));
}

// A layer leaves its animations behind when it moves under another parent: an icon
// still sliding into its slot (the page closing up after a drop) slides on there,
// instead of stopping halfway. The rows and the backdrop share the page's origin.
void MoveItemLayerSliding(const TscItemData& item, ItemScene& objects, scene::Node& parent) {
  // Asked before the move, because the move itself ends the slide. Afterwards the slide is started
  // anew towards the item's slot.
  const bool sliding = objects.ItemLayer && PositionAnimating(*objects.ItemLayer);
  MoveItemLayer(objects, parent);
  if (sliding) {
    PlaceLayerAt(*objects.ItemLayer, item.SlotX, item.SlotY, /*slide=*/true, PageArranger::kMoveSeconds,
                 scene::Interpolation::Quintic);
  }
}

// Called before a property is set directly, so that an animation still running on the node does
// not overwrite the new value.
void StopAnimations(scene::Node& node) {
  for (const auto& animation : node.Animations()) {
    if (animation->IsRunning()) animation->Stop();
  }
}

// A strip as wide as the panel that darkens towards one edge (top: dark at the top),
// drawn 1:1 so that a frame copies it rather than tiling it.
raster::SharedBitmap ShadowStrip(int width, bool dark_at_top) {
  const int h = static_cast<int>(kShadowStripHeight);
  raster::Bitmap strip(std::max(1, width), h);
  for (int y = 0; y < h; ++y) {
    // t runs from 1 at the dark edge to 0 at the other, and squaring it makes the shadow fall off
    // quickly. With 34 rows and dark_at_top, row 0 gets alpha 90, row 11 has t = 2/3 and gets 40,
    // and row 33 gets 0.
    const double t = dark_at_top ? 1.0 - y / static_cast<double>(h - 1) : y / static_cast<double>(h - 1);
    const auto a = static_cast<std::uint32_t>(std::lround(90 * t * t));
    raster::Pixel* row = &strip.At(0, y);
    for (int x = 0; x < strip.Width(); ++x) row[x] = a << 24;  // premultiplied black
  }
  return raster::SharedBitmap::Publish(std::move(strip));
}

// A soft light under the callout's tip.
raster::SharedBitmap ArrowGlow() {
  const int w = static_cast<int>(kArrowWidth);
  const int h = static_cast<int>(kArrowHeight);
  raster::Bitmap glow(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The distance is measured from the middle of the top edge: dx runs from about -1 to 1
      // across the width, dy from 0 to 1 down the height. Capping d at 1 keeps the corners at
      // alpha 0 instead of letting the square brighten them again. In a middle column, row 30 has
      // d of about 0.5 and gets alpha 10.
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
      const double dy = (y + 0.5) / h;
      const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
      const auto a = static_cast<std::uint32_t>(std::lround(40 * (1 - d) * (1 - d)));
      // Premultiplied white: the colour channels carry the same value as alpha.
      glow.At(x, y) = (a << 24) | (a << 16) | (a << 8) | a;
    }
  }
  return raster::SharedBitmap::Publish(std::move(glow));
}

// The panel's tile: the inside of the picture, without its rounded frame, so that
// repeating it shows no seams.
raster::SharedBitmap PanelTile(const raster::SharedBitmap& picture) {
  // A missing picture, or one with nothing left inside the inset on both sides, is returned as it
  // is. A picture of 100 by 90 gives a tile of 20 by 10; one 80 wide is not cut.
  if (!picture || picture.Width() <= 2 * kTileInset || picture.Height() <= 2 * kTileInset) return picture;
  const raster::ConstBitmapView view = picture.View();
  const int w = picture.Width() - 2 * kTileInset;
  const int h = picture.Height() - 2 * kTileInset;
  raster::Bitmap tile(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) tile.At(x, y) = view.Row(y + kTileInset)[x + kTileInset];
  }
  return raster::SharedBitmap::Publish(std::move(tile));
}

}  // namespace

// The item operations get the same parts as the panel, so both work on one item list and one
// store. The three timers receive interval and handler here but stay off until an opening, a drag
// or a dissolve request starts them.
FolderPanel::FolderPanel(const FolderPanelParts& p, TimerHost* timers)
    : grid_(p.grid),
      items_(p.items),
      store_(p.store),
      settings_(p.settings),
      services_(p.services),
      edit_(p.edit),
      drag_(p.drag),
      items_ops_(FolderItemsParts{p.grid, p.items, p.store, p.settings, p.arranger, p.services, p.edit}),
      tm_after_set_folder_mode_(timers),
      tm_drag_out_folder_(timers),
      tm_clear_last_item_folder_(timers) {
  BuildComponents();
  tm_after_set_folder_mode_.Name = L"tmAfterSetFolderMode";
  tm_after_set_folder_mode_.SetEnabled(false);
  tm_after_set_folder_mode_.SetInterval(kAfterSetFolderModeMs);
  tm_after_set_folder_mode_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { OntmAfterSetFolderMode(); }); });
  tm_drag_out_folder_.Name = L"tmDragOutFolder";
  tm_drag_out_folder_.SetEnabled(false);
  tm_drag_out_folder_.SetInterval(kDragOutFolderMs);
  tm_drag_out_folder_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { OntmDragOutFolder(); }); });
  tm_clear_last_item_folder_.Name = L"tmClearLastItemFolder";
  tm_clear_last_item_folder_.SetEnabled(false);
  tm_clear_last_item_folder_.SetInterval(kClearLastItemFolderMs);
  tm_clear_last_item_folder_.SetOnTimer(
      [this](TXTimer&) { GuardCallback([this] { DissolveSingleChildFolders(); }); });
  // A reload tears the pages down: the panel's nodes must not go with them.
  grid_.SetBeforePagesDestroyed([this] { GuardCallback([this] { CloseAtOnce(); }); });
}

// The nodes belong to the scene, which may already be gone: nothing to touch there.
// The grid outlives the panel.
FolderPanel::~FolderPanel() { grid_.SetBeforePagesDestroyed(nullptr); }

// Builds the nodes once, hidden, under the grid's main root, which owns them; the members are
// plain pointers. The backdrop and the two row nodes move under a page while a folder is open and
// come back here afterwards. The panel stays a child of the backdrop and so fades with it.
void FolderPanel::BuildComponents() {
  scene::Node& root = grid_.RootMain();
  backdrop_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  backdrop_->SetName(L"FolderBackdrop");
  backdrop_->SetDepth(1);
  backdrop_->SetVisible(false);
  backdrop_->on.pointer_down = [this](scene::Node&, scene::PointerEvent& e) {
    if (e.button == scene::PointerButton::Left || e.button == scene::PointerButton::Right) {
      GuardCallback([this] { BackdropPressed(); });
    }
  };
  upper_rows_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  upper_rows_->SetName(L"UpperRows");
  upper_rows_->SetHitTest(false);
  upper_rows_->SetVisible(false);
  lower_rows_ = &root.Add<scene::Node>(scene::PositionMode::Centre);
  lower_rows_->SetName(L"LowerRows");
  lower_rows_->SetHitTest(false);
  lower_rows_->SetVisible(false);

  panel_ = &backdrop_->Add<scene::Node>();
  panel_->SetName(L"fbgImgPl");
  panel_->SetHitTest(false);
  panel_->SetVisible(false);
  panel_bg_ = &panel_->Add<scene::CalloutNode>();
  panel_bg_->SetName(L"fbgImgBg");
  panel_bg_->SetCallout(kFolderCalloutWidth, kFolderCalloutLength, scene::CalloutSide::Top);
  // Opening and closing animate just this node's height while its children keep their full size,
  // so the clipping is what uncovers and covers them.
  panel_bg_->SetClipChildren(true);
  panel_bg_->SetHeight(kFolderPanelStartHeight);
  // A press on the panel itself is no press on the backdrop.
  panel_bg_->on.pointer_down = [](scene::Node&, scene::PointerEvent& e) { e.handled = true; };
  {
    // The callout itself draws nothing. It gives the shape and the clipping, while pointer_ and
    // body_ carry the tiled picture.
    scene::ShapeStyle none;
    none.fill_enabled = false;
    none.stroke_enabled = false;
    panel_bg_->SetStyle(none);
  }
  pointer_ = &panel_bg_->Add<scene::CalloutNode>();
  pointer_->SetHitTest(false);
  pointer_->SetCallout(kFolderCalloutWidth, kFolderCalloutLength, scene::CalloutSide::Top);
  pointer_->SetSize(kFolderCalloutWidth, kFolderPanelStartHeight);
  body_ = &panel_bg_->Add<scene::ImageNode>();
  body_->SetName(L"fbgImgBody");
  body_->SetMode(scene::ImageMode::Stretch);
  body_->SetHitTest(false);

  shadow_top_ = &panel_bg_->Add<scene::ImageNode>();
  shadow_top_->SetName(L"fbgImgSdTop");
  shadow_top_->SetMode(scene::ImageMode::Stretch);
  shadow_top_->SetHitTest(false);
  shadow_top_->SetHeight(kShadowStripHeight);
  shadow_top_->SetMargins({0, kFolderCalloutLength, 0, 0});
  shadow_top_->SetAlign(scene::Align::Top);
  shadow_bottom_ = &panel_bg_->Add<scene::ImageNode>();
  shadow_bottom_->SetName(L"fbgImgSdBottom");
  shadow_bottom_->SetMode(scene::ImageMode::Stretch);
  shadow_bottom_->SetHitTest(false);
  shadow_bottom_->SetHeight(kShadowStripHeight);
  shadow_bottom_->SetAlign(scene::Align::Bottom);
  arrow_ = &panel_bg_->Add<scene::ImageNode>();
  arrow_->SetName(L"fbgImgArr");
  arrow_->SetMode(scene::ImageMode::Stretch);
  arrow_->SetHitTest(false);
  arrow_->SetSize(kArrowWidth, kArrowHeight);

  caption_ = &panel_bg_->Add<scene::TextNode>();
  caption_->SetName(L"fbgCap");
  scene::FontSpec font;
  font.size_px = kCaptionFontPx;
  font.bold = true;
  font.fill = 0xFFFFFFFFu;
  caption_->SetFont(font);
  caption_->SetOutline({true, 1, 0xFF000000u, false});
  caption_->SetTextFrame({true, 1, 0x3A000000u});
  caption_->SetHitTest(true);  // a press on the name starts editing it
  caption_->SetCursor(scene::Cursor::IBeam);
  caption_->SetText(L"Folder");
  caption_->on.pointer_down = [this](scene::Node&, scene::PointerEvent& e) {
    e.handled = true;
    if (e.button == scene::PointerButton::Left) GuardCallback([this] { fbgCapMouseDown(); });
  };

  edit_box_ = &panel_bg_->Add<host::TkxEdit>();
  edit_box_->SetName(L"fbgEdit");
  edit_box_->SetVisible(false);
  edit_box_->SetMaxLength(260);
  // Each change is written through at once, so ending the edit needs no separate commit of the
  // text.
  edit_box_->on_change = [this](host::TkxEdit&) { GuardCallback([this] { fbgEditChangeTracking(); }); };
  edit_box_->on_key_down = [this](host::TkxEdit&, scene::KeyEvent& e) {
    GuardCallback([this, &e] { fbgEditKeyDown(e); });
  };
  edit_box_->on.double_click = [this](scene::Node&, scene::PointerEvent&) {
    GuardCallback([this] { fbgEditDblClick(); });
  };
}

// Runs at the first opening rather than at construction. The flag is set before loading, so a
// picture that failed to load is not tried again at each opening.
void FolderPanel::LoadPanelPictures() {
  if (pictures_loaded_) return;
  pictures_loaded_ = true;
  tile_ = PanelTile(services_.LoadPanelPicture());
  if (!tile_) {
    raster::Bitmap plain(1, 1);
    plain.At(0, 0) = 0xF04B4D52u;  // the picture's grey, when it is missing
    tile_ = raster::SharedBitmap::Publish(std::move(plain));
  }
  scene::ShapeStyle style;
  style.stroke_enabled = false;
  style.fill_tile = tile_;
  pointer_->SetStyle(style);
  arrow_->SetBitmap(ArrowGlow());
}

// Paints the tile over one bitmap of the body's final size and keeps it until the size changes, so
// opening folders of equal height does not paint it again. The minimum of 1 keeps the bitmap valid
// for a page without size.
void FolderPanel::PrepareBody(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  const raster::SharedBitmap& current = body_->Bitmap();
  if (!current || current.Width() != width || current.Height() != height) {
    const raster::ConstBitmapView tile = tile_.View();
    raster::Bitmap body(width, height);
    for (int y = 0; y < height; ++y) {
      // The remainder repeats the tile: with a tile 20 pixels wide, column 45 of the body takes
      // column 5 of the tile.
      const raster::Pixel* row = tile.Row(y % tile.height);
      raster::Pixel* out = &body.At(0, y);
      for (int x = 0; x < width; ++x) out[x] = row[x % tile.width];
    }
    body_->SetBitmap(raster::SharedBitmap::Publish(std::move(body)));
  }
  // Starts below the callout's tip, which pointer_ draws.
  body_->SetBounds(0, kFolderCalloutLength, static_cast<float>(width), static_cast<float>(height));
  // Both strips are made together, so the width of the top one tells whether the bottom one fits
  // as well.
  if (shadow_top_->Bitmap().Width() != width) {
    shadow_top_->SetBitmap(ShadowStrip(width, true));
    shadow_bottom_->SetBitmap(ShadowStrip(width, false));
  }
}

// ---- Queries ----------------------------------------------------------------

TscItemData* FolderPanel::FindOpen() const { return open_id_ ? FindItemById(items_, open_id_) : nullptr; }

// Still gives the folder while it is closing: Close clears folder_open_, but open_id_ stays until
// FinishClosing or CloseAtOnce.
TscItemData* FolderPanel::OpenFolder() { return FindOpen(); }

// Holds from the moment SetFolderOpen accepts a change until the timer has completed it. The
// backdrop's tag is the one place where this state is kept.
bool FolderPanel::Changing() const { return backdrop_->Tag() == 1; }

void FolderPanel::SetGuard(bool on) { backdrop_->SetTag(on ? 1 : 0); }

scene::Node* FolderPanel::FolderPage(const TscItemData& folder) const { return grid_.PageLayer(folder.page); }

FolderDragGeometry FolderPanel::OpenFolderGeometry() const {
  // Both tops are already corrected for the page's scroll, so they give the resting place of the
  // panel even while the page is still moving.
  return {content_top_, panel_top_, geometry_.content_height};
}

// ---- Opening and closing ----------------------------------------------------

void FolderPanel::SetFolderOpen(TscItemData& folder, bool open) {
  // A request during a running change is dropped, not queued.
  if (Changing()) return;
  if (open == folder_open_ || !folder.isFolder) return;
  if (open) {
    // Open uses the page and the folder's scene objects without testing them. The test stands
    // before SetGuard, as a refusal after it would leave the guard on with no timer to release it.
    if (folder.ParentFolder || !FolderPage(folder) || !SceneOf(folder)) return;
    SetGuard(true);
    Open(folder);
  } else {
    // Closing acts on the folder that is open, whichever one was passed in.
    TscItemData* shown = FindOpen();
    if (!shown) return;
    SetGuard(true);
    Close(*shown);
  }
}

void FolderPanel::PlaceCaption(const std::wstring& text) {
  // The caption starts a quarter of an icon left of the page margin: with a margin of 40 and icons
  // of 64 that is 24. Its measured width is doubled, so a name 80 wide gets 160, and the edit box,
  // which copies these bounds, has room for a longer name.
  const float s = static_cast<float>(grid_.Metrics().icon_size);
  caption_->SetText(text);
  caption_->Measure();
  caption_->SetWidth(2 * caption_->Width());
  caption_->SetLeftTop(static_cast<float>(grid_.Metrics().margin_left) - s / 4, kCaptionTop);
}

// Lays everything out in its starting state, then starts the animations towards the open state and
// leaves the rest to FinishOpening. The steps depend on each other: the geometry needs the placed
// caption, and the panel, layout and scroll need the geometry. Rest positions are noted before
// their animations begin, because closing returns to them.
void FolderPanel::Open(TscItemData& folder) {
  LoadPanelPictures();
  const GridMetrics& m = grid_.Metrics();
  scene::Node& page = *FolderPage(folder);
  ItemScene& objects = *SceneOf(folder);
  const float w = static_cast<float>(grid_.PageWidth());
  const float h = static_cast<float>(m.page_height);
  // The lower limit of 1 avoids a division by zero. With 4 columns, index 9 lies in row 2.
  const int folder_row = folder.index / std::max(1, m.columns);
  scene::UpdateScope update(*page.GetScene());

  Step([&] { grid_.UpdatePageVisibility(true); });
  // The caption, and the edit box over it.
  Step([&] {
    PlaceCaption(folder.text);
    caption_->SetOpacity(1);
    caption_->SetVisible(true);
    edit_box_->SetBounds(caption_->Left(), caption_->Top(), caption_->Width(), caption_->Height());
    scene::FontSpec font = edit_box_->Font();
    font.size_px = caption_->Font().size_px;
    font.family = caption_->Font().family;
    font.fill = 0xFF202020u;  // dark text on the box's light background
    edit_box_->SetFont(font);
    edit_box_->SetVisible(false);
  });
  // Comes after PlaceCaption, whose top and height go into the calculation.
  geometry_ = ComputeFolderOpenGeometry(m, folder.index, static_cast<int>(folder.Children.size()), caption_->Top(),
                                        caption_->Height());
  content_top_ = geometry_.content_top;
  panel_top_ = geometry_.panel_top;
  // The page's other items into the rows above and below the folder.
  Step([&] {
    for (scene::Node* rows : {upper_rows_, lower_rows_}) {
      // The row nodes cover the page from its origin, so an item layer keeps its slot coordinates
      // when it moves into them.
      MoveUnder(*rows, page);
      StopAnimations(*rows);
      rows->SetBounds(0, 0, w, h);
      rows->SetOpacity(1);
      rows->SetVisible(true);
    }
    lower_rest_y_ = lower_rows_->Y();
    for (TscItemData* item : ItemsOnPage(items_, folder.page)) {
      ItemScene* other = item == &folder ? nullptr : SceneOf(*item);
      if (!other || !other->ItemLayer) continue;
      const int row = item->index / std::max(1, m.columns);
      // Items in the folder's own row count as upper and stay in place. With 4 columns and the
      // folder at index 5, indexes 0 to 7 go to the upper rows, and those from 8 on to the lower
      // rows, which slide down.
      MoveItemLayerSliding(*item, *other, row <= folder_row ? *upper_rows_ : *lower_rows_);
    }
  });
  Step([&] {
    MoveUnder(*backdrop_, page);
    StopAnimations(*backdrop_);
    backdrop_->SetBounds(0, 0, w, h);
    backdrop_->BringToFront();
    // Kept hidden and transparent while it is being filled; the fade-in starts once the panel and
    // the children are in place.
    backdrop_->SetVisible(false);
    backdrop_->SetOpacity(0);
    if (objects.CaptionText) objects.CaptionText->SetVisible(false);
  });
  // The pop-over, its callout on the folder icon's centre.
  Step([&] {
    panel_->SetBounds(0, geometry_.panel_top_px, w, geometry_.panel_height);
    panel_->SetOpacity(1);
    panel_->SetVisible(true);
    StopAnimations(*panel_bg_);
    // The last argument is the callout's distance from the middle of the panel. With the callout
    // centred at 300 on a page 1000 wide it is 300 - 500 = -200, that is, to the left.
    panel_bg_->SetCallout(kFolderCalloutWidth, kFolderCalloutLength, scene::CalloutSide::Top,
                          geometry_.callout_left + kFolderCalloutWidth / 2 - w / 2);
    panel_bg_->SetBounds(0, 0, w, kFolderPanelStartHeight);
    // The start height is added to the content height, so the panel grows by exactly the content
    // height. The body is painted for this final size now, and the animation merely uncovers it.
    panel_target_height_ = static_cast<float>(geometry_.content_height) + kFolderPanelStartHeight;
    pointer_->SetLeftTop(geometry_.callout_left, 0);
    PrepareBody(static_cast<int>(w), static_cast<int>(panel_target_height_ - kFolderCalloutLength));
    arrow_->SetLeftTop(geometry_.arrow_centre_x - kArrowWidth / 2, 0);
  });
  // The children in their slots.
  Step([&] {
    scene::Node* layout = grid_.FolderLayoutOf(folder);
    if (!layout) return;
    // The children hang on the backdrop and not on panel_bg_: they fade in with the backdrop and
    // are not cut by the growing panel.
    MoveUnder(*layout, *backdrop_);
    StopAnimations(*layout);
    layout->SetBounds(0, geometry_.folder_top + static_cast<float>(geometry_.caption_block), w, h);
    // Placed without sliding, as the layout is just being brought on and has no earlier position
    // worth showing.
    items_ops_.ReflowFolder(folder, /*animated=*/false);
    for (const auto& child : folder.Children) {
      if (ItemScene* c = child.item ? SceneOf(*child.item) : nullptr; c && c->ItemLayer) c->ItemLayer->SetVisible(true);
    }
    layout->SetOpacity(1);
    layout->SetVisible(true);
  });
  Step([&] {
    backdrop_->SetVisible(true);
    backdrop_->SetOpacity(0);
    backdrop_->AnimateFloat(L"Opacity", 1, kBackdropFadeInSeconds);
  });
  // The page scrolls by whole rows when the panel would run off its bottom.
  Step([&] {
    StopAnimations(page);
    // Read after the page's animations are stopped, as this is the position that closing returns
    // to.
    page_rest_y_ = page.Y();
    if (geometry_.scroll_rows > 0) {
      page.AnimateFloat(L"Position.Y", page_rest_y_ - geometry_.scroll_px, kOpenSeconds, scene::AnimationType::Out,
                        scene::Interpolation::Quintic);
      // Takes the final position at once although the page needs 0.3 s to get there. With a scroll
      // of 120, a panel top of 500 becomes 380, which is what the drag code compares the pointer
      // with.
      content_top_ -= static_cast<int>(geometry_.scroll_px);
      panel_top_ -= static_cast<int>(geometry_.scroll_px);
    }
  });
  Step([&] {
    lower_rows_->SetTag(static_cast<int>(geometry_.lower_rows_shift));
    // The rows are children of the page, so the two movements add up: a shift of 300 with the page
    // scrolled up by 120 moves them 180 down on the screen.
    lower_rows_->AnimateFloat(L"Position.Y", lower_rest_y_ + geometry_.lower_rows_shift, kOpenSeconds,
                              scene::AnimationType::Out, scene::Interpolation::Quintic);
  });
  Step([&] {
    panel_bg_->AnimateFloat(L"Height", panel_target_height_, kOpenSeconds, scene::AnimationType::Out,
                            scene::Interpolation::Quintic);
  });
  Step([&] {
    caption_->SetVisible(true);
    upper_rows_->AnimateFloat(L"Opacity", kDimmedRowsOpacity, kDimSeconds);
    lower_rows_->AnimateFloat(L"Opacity", kDimmedRowsOpacity, kDimSeconds);
    grid_.lpi().AnimateFloat(L"Opacity", 0, kDimSeconds);
  });
  backdrop_->SetHitTest(true);
  // The tag tells the shared timer which end to run: 0 completes an opening, 1 a closing.
  tm_after_set_folder_mode_.Tag = 0;
  Restart(tm_after_set_folder_mode_);
  if (edit_.EditMode()) {
    // The children join an edit mode that was already on; Close and CloseAtOnce take them out of
    // it again.
    for (const auto& child : folder.Children) {
      if (child.item) Step([&] { edit_.ApplyItemEditMode(*child.item, true); });
    }
  }
  folder_open_ = true;
  // The id and not the pointer is kept, so a folder removed in the meantime is simply not found.
  open_id_ = folder.id;
}

// Starts the way back to the positions noted by Open. The nodes stay where they are until
// FinishClosing, since the animations still need them there.
void FolderPanel::Close(TscItemData& folder) {
  scene::Node* page = FolderPage(folder);
  ItemScene* objects = SceneOf(folder);
  Step([&] {
    // The folder's icon leaves the backdrop first; otherwise it would fade out together with it.
    if (objects && page) MoveItemLayer(*objects, *page);
  });
  if (edit_.EditMode()) {
    for (const auto& child : folder.Children) {
      if (child.item) Step([&] { edit_.ApplyItemEditMode(*child.item, false); });
    }
  }
  Step([&] {
    if (edit_box_->Visible()) EndEditingName();
  });
  Step([&] {
    panel_bg_->AnimateFloat(L"Height", kFolderPanelStartHeight, kCloseSeconds);
    if (objects && objects->FolderLayout) objects->FolderLayout->AnimateFloat(L"Opacity", 0, kCloseFadeSeconds);
    caption_->AnimateFloat(L"Opacity", 0, kCloseFadeSeconds);
    // The delay lets the panel begin to shrink before the backdrop, which carries it, fades.
    backdrop_->AnimateFloat(L"Opacity", 0, kCloseSeconds, scene::AnimationType::In, scene::Interpolation::Linear,
                            kBackdropFadeOutDelay);
    upper_rows_->AnimateFloat(L"Opacity", 1, kCloseSeconds);
    lower_rows_->AnimateFloat(L"Opacity", 1, kCloseSeconds);
    if (page && geometry_.scroll_rows > 0) page->AnimateFloat(L"Position.Y", page_rest_y_, kCloseSeconds);
    lower_rows_->AnimateFloat(L"Position.Y", lower_rest_y_, kCloseSeconds);
  });
  tm_after_set_folder_mode_.Tag = 1;
  Restart(tm_after_set_folder_mode_);
  // From here the folder no longer counts as open for toggling and dragging, but open_id_ stays
  // set because the timer still has to find the folder.
  folder_open_ = false;
}

void FolderPanel::OntmAfterSetFolderMode() {
  // One run for one change; the next open or close starts the timer again.
  tm_after_set_folder_mode_.SetEnabled(false);
  TscItemData* folder = FindOpen();
  if (!folder) {
    // With no folder to complete, the guard still has to come off, or later requests would be
    // refused.
    SetGuard(false);
    return;
  }
  if (tm_after_set_folder_mode_.Tag == 0) {
    FinishOpening(*folder);
  } else {
    FinishClosing(*folder);
  }
}

void FolderPanel::FinishOpening(TscItemData& folder) {
  Step([&] {
    // The order decides the stacking, as each call puts its node on top of what came before. The
    // backdrop ends above the rows, and within it the panel lies below the children's layout, with
    // the folder's icon on top.
    upper_rows_->SendToBack();
    lower_rows_->SendToBack();
    backdrop_->BringToFront();
    panel_->BringToFront();
    if (ItemScene* objects = SceneOf(folder)) {
      if (objects->FolderLayout) objects->FolderLayout->BringToFront();
      // The folder icon stays sharp above the dimmed rows, and takes presses.
      MoveItemLayerSliding(folder, *objects, *backdrop_);
      if (objects->ItemLayer) objects->ItemLayer->BringToFront();
    }
  });
  // Set by OpenNewFolder: a folder just made starts with its name ready for typing. The flag is
  // cleared either way, so it does not carry over to the next folder.
  if (new_folder_pending_) Step([&] { StartEditingName(); });
  new_folder_pending_ = false;
  SetGuard(false);
}

// Takes the panel down without animation and gives the borrowed nodes back; FinishClosing and
// CloseAtOnce share it. Without a folder the rows, panel and backdrop are still put back, and just
// the folder's own nodes are skipped. Animations are stopped before values are set, as a closing
// may be cut short halfway.
void FolderPanel::RestorePage(TscItemData* folder) {
  scene::Node& root = grid_.RootMain();
  ItemScene* objects = folder ? SceneOf(*folder) : nullptr;
  scene::Node* page = folder ? FolderPage(*folder) : backdrop_->Parent();
  if (objects && page) Step([&] { MoveItemLayer(*objects, *page); });
  if (objects && objects->FolderLayout) {
    Step([&] {
      StopAnimations(*objects->FolderLayout);
      objects->FolderLayout->SetVisible(false);
      // Parked under the main root, so that the layout does not go away with the page.
      MoveUnder(*objects->FolderLayout, root);
    });
  }
  // Open hid the caption whatever the setting says, so the setting decides here whether it shows
  // again.
  if (objects && objects->CaptionText) objects->CaptionText->SetVisible(settings_.ShowShortcutCaption);
  Step([&] {
    StopAnimations(*panel_bg_);
    panel_bg_->SetHeight(kFolderPanelStartHeight);
    panel_->SetVisible(false);
    caption_->SetVisible(true);
    caption_->SetOpacity(1);
    // Ending the edit also gives the keyboard focus back to the pages when the box still has it.
    if (edit_box_->Visible()) EndEditingName();
    edit_box_->SetVisible(false);
  });
  Step([&] {
    // The rows at rest first, so their items land where they belong.
    if (scene::Node* rows_page = upper_rows_->Parent(); rows_page && rows_page != &root && geometry_.scroll_rows > 0) {
      StopAnimations(*rows_page);
      // Needed when the closing animation has not run to its end; without it the page could stay
      // scrolled.
      rows_page->SetY(page_rest_y_);
    }
    for (scene::Node* rows : {upper_rows_, lower_rows_}) StopAnimations(*rows);
    if (lower_rows_->Parent() != &root) lower_rows_->SetY(lower_rest_y_);
    // Goes through the whole item list and picks items by the parent of their layer, not by the
    // folder's page. An item whose page number changed while the folder was open thus goes to its
    // present page.
    for (const auto& entry : items_) {
      ItemScene* other = entry.item ? SceneOf(*entry.item) : nullptr;
      if (!other || !other->ItemLayer) continue;
      scene::Node* parent = other->ItemLayer->Parent();
      if (parent != upper_rows_ && parent != lower_rows_) continue;
      if (scene::Node* home = grid_.PageLayer(entry.item->page)) MoveItemLayer(*other, *home);
    }
    // Comes after the items have been taken out, as anything left inside would be hidden and moved
    // away with the rows.
    for (scene::Node* rows : {upper_rows_, lower_rows_}) {
      rows->SetVisible(false);
      rows->SetOpacity(1);
      MoveUnder(*rows, root);
    }
  });
  Step([&] {
    StopAnimations(*backdrop_);
    backdrop_->SetVisible(false);
    backdrop_->SetOpacity(0);
    MoveUnder(*backdrop_, root);
  });
  geometry_ = {};
  content_top_ = panel_top_ = 0;
}

void FolderPanel::FinishClosing(TscItemData& folder) {
  // Copied first, because the folder is looked up by id again further down.
  const std::uint64_t id = folder.id;
  // Cleared before the page is restored, so that the work below no longer finds this folder as the
  // open one.
  open_id_ = 0;
  {
    scene::UpdateScope update(*grid_.RootMain().GetScene());
    RestorePage(&folder);
    Step([&] { grid_.UpdatePageVisibility(false); });
  }
  Step([&] { grid_.lpi().AnimateFloat(L"Opacity", 1, kDimSeconds); });
  grid_.RootMain().Repaint();
  // The folder is looked up again: nothing above frees it, but nothing is assumed.
  if (TscItemData* closed = FindItemById(items_, id); closed && closed->isFolder) {
    // Waits until the nodes are back on the page, since dissolving changes the folder's item. With
    // one child the folder turns into that child; with none, or with two or more, its picture is
    // refreshed instead.
    if (closed->Children.size() == 1) {
      Step([&] { (void)items_ops_.DissolveFolder(*closed); });
    } else {
      Step([&] { services_.RefreshFolderIcon(*closed); });
    }
  }
  (void)store_.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
  // Released last, so no folder can be opened while the page is being restored or the items saved.
  SetGuard(false);
}

// The immediate way out, used before the pages are torn down and when the open folder is being
// forgotten. It works in the middle of an opening or closing as well: the timer is stopped first,
// so the interrupted change is not completed later.
void FolderPanel::CloseAtOnce() {
  tm_after_set_folder_mode_.SetEnabled(false);
  tm_drag_out_folder_.SetEnabled(false);
  // Looks at the id too, because a folder that is still closing has folder_open_ false while its
  // nodes are still on the page.
  if (!open_id_ && !folder_open_ && !Changing()) return;
  TscItemData* folder = FindOpen();
  scene::Scene* scene = grid_.RootMain().GetScene();
  if (folder && edit_.EditMode()) {
    for (const auto& child : folder->Children) {
      if (child.item) Step([&] { edit_.ApplyItemEditMode(*child.item, false); });
    }
  }
  {
    scene::UpdateScope update(*scene);
    RestorePage(folder);
    Step([&] { grid_.UpdatePageVisibility(false); });
    Step([&] {
      // A fade may still be running and would go on changing the opacity, so it is stopped before
      // the value is set.
      StopAnimations(grid_.lpi());
      grid_.lpi().SetOpacity(1);
    });
  }
  open_id_ = 0;
  folder_open_ = false;
  new_folder_pending_ = false;
  SetGuard(false);
}

void FolderPanel::ToggleFolder(TscItemData& folder) {
  // An open folder is closed even when another one was passed; a second toggle is then needed to
  // open that one.
  if (folder_open_) {
    CloseFolder();
  } else {
    SetFolderOpen(folder, true);
  }
}

void FolderPanel::CloseFolder() {
  // Does nothing while the folder is already closing, as folder_open_ is false by then.
  if (TscItemData* folder = FindOpen(); folder && folder_open_) SetFolderOpen(*folder, false);
}

void FolderPanel::ReflowOpenFolder() {
  if (TscItemData* folder = FindOpen()) items_ops_.ReflowFolder(*folder, /*animated=*/true);
}

void FolderPanel::ForgetFolder(TscItemData& folder) {
  // Compares ids, so it also covers a folder whose closing animation is still running.
  if (open_id_ == folder.id) CloseAtOnce();
}

void FolderPanel::BackdropPressed() {
  // In edit mode a press just ends that mode and the folder stays open; the next press closes it.
  if (edit_.EditMode()) {
    edit_.SetEditMode(false);
  } else {
    CloseFolder();
  }
}

// ---- Name editing -----------------------------------------------------------

void FolderPanel::StartEditingName() {
  // The text and bounds are set while the box is still hidden, so the change this may report is
  // ignored by fbgEditChangeTracking. Selecting everything lets the first key typed replace the
  // old name.
  caption_->SetVisible(false);
  edit_box_->SetText(caption_->Text());
  edit_box_->SetBounds(caption_->Left(), caption_->Top(), caption_->Width(), caption_->Height());
  edit_box_->SetVisible(true);
  edit_box_->SelectAll();
  if (scene::Scene* scene = edit_box_->GetScene()) scene->SetFocus(edit_box_);
}

void FolderPanel::EndEditingName() {
  // Hidden first, so that later change reports are ignored. The caption is then measured and
  // placed anew, as the name may have another length.
  edit_box_->SetVisible(false);
  PlaceCaption(edit_box_->Text());
  caption_->SetVisible(true);
  scene::Scene* scene = edit_box_->GetScene();
  // The focus is moved on only if the box still has it, so a focus that has gone elsewhere is not
  // taken back.
  if (scene && scene->Focused() == edit_box_) grid_.FocusPages();
}

void FolderPanel::fbgCapMouseDown() {
  if (caption_->Visible()) {
    StartEditingName();
  } else {
    fbgEditChangeTracking();
    EndEditingName();
  }
}

void FolderPanel::fbgEditChangeTracking() {
  // Without this test, filling the hidden box in StartEditingName would count as typing and mark
  // the items as changed.
  if (!edit_box_->Visible()) return;
  TscItemData* folder = FindOpen();
  const std::wstring& name = edit_box_->Text();
  caption_->SetText(name);
  if (!folder) return;
  // The name goes to three places: the item, the caption under its icon and the attribute in the
  // items document. An empty name is accepted like any other.
  folder->text = name;
  if (ItemScene* objects = SceneOf(*folder); objects && objects->CaptionText) objects->CaptionText->SetText(name);
  // Saved with the items file when the folder closes.
  store_.document().WriteAttrString(folder->ItemNode, "text", name, L"");
}

void FolderPanel::fbgEditDblClick() {
  if (!edit_box_->Visible()) return;
  fbgEditChangeTracking();
  EndEditingName();
}

void FolderPanel::fbgEditKeyDown(scene::KeyEvent& e) {
  // Other keys are left unhandled for the edit box itself.
  if (e.key != host::keys::kReturn) return;
  e.handled = true;
  fbgEditChangeTracking();
  EndEditingName();
}

// ---- Drags and drops --------------------------------------------------------

void FolderPanel::ReorderFolderChild(TscItemData& dragged, int slot) {
  if (TscItemData* folder = FindOpen()) items_ops_.ReorderFolderChild(*folder, dragged, slot);
}

void FolderPanel::MoveFolderChildTo(TscItemData& child, int index, bool animated) {
  // The slot change is passed on as it is; what is added here is the save, which does nothing if
  // the items are unmodified.
  items_ops_.MoveFolderChildTo(child, index, animated);
  // The drop ends a reorder inside the folder: its order is kept even if the
  // launcher never gets to close the panel.
  (void)store_.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
}

TscItemData* FolderPanel::DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new) {
  if (made_new) *made_new = false;
  // Checks the id as well, so a drop is refused until a closing folder has given its items back to
  // the page.
  if (folder_open_ || open_id_) return nullptr;
  return items_ops_.DropOntoItem(dragged, target, made_new);
}

void FolderPanel::OpenNewFolder(TscItemData& folder) {
  // The folder is found again by id after the wait, during which it may have been removed.
  const std::uint64_t id = folder.id;
  services_.Wait(kNewFolderOpenDelayMs);
  TscItemData* still = FindItemById(items_, id);
  if (!still) return;
  // Set before the opening, as FinishOpening reads it later from the timer. If SetFolderOpen
  // refuses, it is cleared again; otherwise the next folder opened would start in name editing.
  new_folder_pending_ = true;
  SetFolderOpen(*still, true);
  if (!folder_open_) new_folder_pending_ = false;
}

void FolderPanel::StartDragOutWatch() {
  // A watch already running is not restarted, so repeated calls during a drag do not keep putting
  // the check off.
  if (!tm_drag_out_folder_.Enabled()) tm_drag_out_folder_.SetEnabled(true);
}

void FolderPanel::StopDragOutWatch() { tm_drag_out_folder_.SetEnabled(false); }

// Unlike the drag watch, each call starts the interval afresh, so several requests close together
// lead to one run after the last.
void FolderPanel::ScheduleSingleChildDissolve() { Restart(tm_clear_last_item_folder_); }

void FolderPanel::OntmDragOutFolder() {
  // Runs once for each start; the drag has to start the watch again for another check.
  tm_drag_out_folder_.SetEnabled(false);
  // The waits below let other work run, including this timer, so the flag keeps a second pass from
  // starting inside the first.
  if (!folder_open_ || dragging_out_) return;
  TscItemData* folder = FindOpen();
  if (!folder) return;
  const scene::PointF at = drag_.PointerInWindow();
  const float top = static_cast<float>(panel_top_);
  // Just the height counts, with both edges belonging to the panel: a top of 380 and a content
  // height of 200 keep the child inside from 380 to 580. Leaving sideways is not possible, as the
  // panel is as wide as the page.
  if (at.y >= top && at.y <= top + static_cast<float>(geometry_.content_height)) return;
  dragging_out_ = true;
  // Resets the flag on every return below, and on an exception too.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{dragging_out_};
  const std::uint64_t folder_id = folder->id;
  // When the dragged item is not a child of this folder, the folder is just closed and the item is
  // left where it is.
  if (TscItemData* child = drag_.DraggedItem(); child && child->ParentFolder == folder) {
    // Both ids are taken before the wait, since afterwards the pointers may no longer be valid and
    // the child may have another parent.
    const std::uint64_t child_id = child->id;
    drag_.PauseDragTimers();
    services_.Wait(kDragOutPauseMs);
    folder = FindItemById(items_, folder_id);
    child = FindItemById(items_, child_id);
    if (!folder || !child || child->ParentFolder != folder) return;
    // With every slot of every page taken the child stays in its folder.
    if (!items_ops_.MoveOutOfFolder(*child, *folder)) return;
    services_.Wait(kDragOutPauseMs);
  }
  CloseFolder();
  // Paused again, because the wait above may have let the drag timers start anew. The reorder on
  // the page then waits until the closing has had time to run.
  drag_.PauseDragTimers();
  services_.Wait(kDragOutSettleMs);
  drag_.LiveReorder();
}

void FolderPanel::DissolveSingleChildFolders() {
  tm_clear_last_item_folder_.SetEnabled(false);
  // The wait between two folders can let this timer fire again; the second call then leaves the
  // work to the first.
  if (dissolving_) return;
  dissolving_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{dissolving_};
  // The ids are collected first, because dissolving changes items and the waits let the list
  // change, which would upset a loop over it.
  std::vector<std::uint64_t> ids;
  for (const auto& entry : items_) {
    if (entry.item && entry.item->isFolder && entry.item->Children.size() == 1) ids.push_back(entry.item->id);
  }
  bool first = true;
  for (std::uint64_t id : ids) {
    // Each wait lets other work run: the folder is found again, and the open one stays.
    if (id == open_id_) continue;
    TscItemData* folder = FindItemById(items_, id);
    if (!folder || !folder->isFolder || folder->ParentFolder || folder->Children.size() != 1) continue;
    // The pause lies between folders and not before the first: three folders dissolve with two
    // waits of 200 ms.
    if (!first) services_.Wait(kDissolveGapMs);
    first = false;
    // After the wait the conditions are tested anew: the folder may be gone, may have been opened,
    // or may have gained a second child.
    folder = FindItemById(items_, id);
    if (!folder || id == open_id_ || !folder->isFolder || folder->Children.size() != 1) continue;
    Step([&] { (void)items_ops_.DissolveFolder(*folder); });
  }
}

}  // namespace nimbril
