/*
 * Shows a long list through a small set of nodes that are built, moved and reused as it scrolls.
 * Changes to the columns, entry size, count, list size or scroll offset all end in PlaceEntries(),
 * which clamps the offset, realizes the rows near the view, positions them and updates the thumb.
 * Keys, wheel and thumb drags only compute a target and go through SetItemIndex() or ScrollTo().
 * Entries in use are owned as children with plain pointers in built_, and idle ones are owned by
 * spare_.
 */
#include "toolkit/scene/list_box.h"

#include <algorithm>
#include <cmath>

#include "toolkit/scene/draw_context.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::scene {

namespace {

constexpr float kThumbWidthPx = 6;
constexpr float kThumbMinHeightPx = 24;
constexpr float kHighlightRadiusPx = 8;
constexpr int kWheelNotch = 120;

}  // namespace

ListBox::ListBox() {
  SetCanFocus(true);
  // Rows are built beyond the visible area, so they must be clipped to the list.
  SetClipChildren(true);
  // The scene hands the wheel to nodes with a handler; the list scrolls itself.
  on.wheel = [](Node&, PointerEvent&) {};
  thumb_ = &Add<ShapeNode>();
  thumb_->SetName(L"ScrollBarThumb");
  ShapeStyle style;
  style.fill = 0x80FFFFFFu;
  style.stroke_enabled = false;
  style.corner_radius = kThumbWidthPx / 2;
  thumb_->SetStyle(style);
  thumb_->SetVisible(false);
  thumb_->on.pointer_down = [this](Node&, PointerEvent& e) { ThumbDown(e); };
  thumb_->on.pointer_move = [this](Node&, PointerEvent& e) { ThumbMove(e); };
  thumb_->on.pointer_up = [this](Node&, PointerEvent&) { thumb_grab_ = -1; };
}

ListBox::~ListBox() = default;

void ListBox::SetColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  PlaceEntries();
}

void ListBox::SetItemSize(float width, float height) {
  width = std::max(1.0f, width);
  height = std::max(1.0f, height);
  if (width == item_width_ && height == item_height_) return;
  item_width_ = width;
  item_height_ = height;
  PlaceEntries();
}

int ListBox::Rows() const {
  // Rounds up, so a part-filled last row counts: 7 entries in 3 columns make 3 rows.
  return static_cast<int>((count_ + static_cast<std::size_t>(columns_) - 1) / static_cast<std::size_t>(columns_));
}

int ListBox::RowsInView() const {
  // Counts whole rows only, but at least one, so paging still moves in a list shorter than an
  // entry.
  return std::max(1, static_cast<int>(std::floor(Height() / item_height_)));
}

float ListBox::MaxScroll() const { return std::max(0.0f, Rows() * item_height_ - Height()); }

RectF ListBox::EntryRect(std::size_t index) const {
  const auto col = static_cast<float>(index % static_cast<std::size_t>(columns_));
  const auto row = static_cast<float>(index / static_cast<std::size_t>(columns_));
  const float left = col * item_width_;
  const float top = row * item_height_ - scroll_;
  return {left, top, left + item_width_, top + item_height_};
}

// Entries are never destroyed while the list lives: a handler of one may be
// running (a click that searches again), and there are never more of them than
// were in use at one time.
void ListBox::Recycle(Node& entry) {
  if (std::unique_ptr<Node> node = RemoveChild(entry)) spare_.push_back(std::move(node));
}

// An entry's tag is its index; its handlers are set once and read the tag, so
// they are never replaced while one of them runs.
Node& ListBox::TakeEntry() {
  if (!spare_.empty()) {
    std::unique_ptr<Node> node = std::move(spare_.back());
    spare_.pop_back();
    // AddChild() puts the node last among the children, above the thumb, until Realize() raises
    // the thumb again.
    return AddChild(std::move(node));
  }
  Node& entry = Add<Node>();
  entry.on.pointer_down = [this](Node& self, PointerEvent&) {
    if (GetScene()) GetScene()->SetFocus(this);
    SetItemIndex(self.Tag());
  };
  // A click on an entry is a click on the list.
  entry.on.pointer_up = [this](Node&, PointerEvent& e) {
    if (on.pointer_up) on.pointer_up(*this, e);
  };
  return entry;
}

void ListBox::Reset(std::size_t count) {
  // Recycle() does not touch built_, so the loop stays valid; the map's pointers are dropped right
  // after it.
  for (auto& [index, node] : built_) Recycle(*node);
  built_.clear();
  WillChange();
  count_ = count;
  // The selection is cleared directly, so on_selection_change does not run for a reset.
  selected_ = kNoSelection;
  scroll_ = 0;
  PlaceEntries();
}

Node* ListBox::EntryNode(std::size_t index) const {
  const auto found = built_.find(index);
  return found == built_.end() ? nullptr : found->second;
}

void ListBox::OnResized() { PlaceEntries(); }

void ListBox::PlaceEntries() {
  // The content may have shrunk or the list grown, so the old offset can lie past the new end.
  scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());
  Realize();
  // Entries kept from the previous pass need new positions too, because EntryRect() depends on the
  // offset and the column count.
  for (auto& [index, node] : built_) {
    const RectF r = EntryRect(index);
    node->SetBounds(r.left, r.top, item_width_, item_height_);
  }
  UpdateScrollBar();
  Repaint();
}

// The rows in view and one screen more, half above and half below, exist; the
// rest go back to the spare entries.
void ListBox::Realize() {
  if (count_ == 0) return;
  const int rows = Rows();
  const int view = RowsInView() + 1;  // a part row at the bottom
  const int margin = (view + 1) / 2;
  // With 100-pixel rows, a 400-pixel view and an offset of 1000, view is 5, margin 3 and
  // first_in_view 10, giving rows 7 to 18. In two columns that is entries 14 up to, but not
  // including, 38.
  const int first_in_view = static_cast<int>(std::floor(scroll_ / item_height_));
  const int first_row = std::max(0, first_in_view - margin);
  const int last_row = std::min(rows - 1, first_in_view + view + margin);
  const std::size_t first = static_cast<std::size_t>(first_row) * static_cast<std::size_t>(columns_);
  const std::size_t end = std::min(count_, static_cast<std::size_t>(last_row + 1) * static_cast<std::size_t>(columns_));
  // Recycling before building lets the entries that just left the range serve the ones coming in.
  for (auto it = built_.begin(); it != built_.end();) {
    if (it->first < first || it->first >= end) {
      Recycle(*it->second);
      it = built_.erase(it);
    } else {
      ++it;
    }
  }
  for (std::size_t i = first; i < end; ++i) {
    if (built_.count(i)) continue;
    Node& entry = TakeEntry();
    const RectF r = EntryRect(i);
    entry.SetBounds(r.left, r.top, item_width_, item_height_);
    // The tag and the map entry are set before build_entry runs, so the owner's code can already
    // read the index and find the node with EntryNode().
    entry.SetTag(static_cast<int>(i));
    built_[i] = &entry;
    if (build_entry) build_entry(i, entry);
  }
  thumb_->BringToFront();
}

void ListBox::UpdateScrollBar() {
  const float content = Rows() * item_height_;
  if (content <= Height() || Height() <= 0) {
    thumb_->SetVisible(false);
    return;
  }
  const float track = Height();
  // For a 400-pixel list with 2000 pixels of content the thumb is 80 long. At offset 800 of 1600
  // its top is 320 * 800 / 1600 = 160.
  const float length = std::max(kThumbMinHeightPx, track * Height() / content);
  const float max_scroll = MaxScroll();
  const float top = max_scroll > 0 ? (track - length) * scroll_ / max_scroll : 0;
  thumb_->SetBounds(Width() - kThumbWidthPx - 1, top, kThumbWidthPx, length);
  thumb_->SetVisible(true);
}

void ListBox::ScrollTo(float offset) {
  // Clamping after rounding keeps the offset within MaxScroll() even when that is fractional.
  offset = std::clamp(std::round(offset), 0.0f, MaxScroll());
  if (offset == scroll_) return;
  scroll_ = offset;
  PlaceEntries();
}

void ListBox::KeepInView(int index) {
  if (index < 0) return;
  const RectF r = EntryRect(static_cast<std::size_t>(index));
  if (r.top < 0) {
    // r.top is negative here, so this scrolls back just far enough to put the entry's top edge at
    // zero. The other branch likewise moves only until the bottom edge fits.
    ScrollTo(scroll_ + r.top);
  } else if (r.bottom > Height()) {
    ScrollTo(scroll_ + (r.bottom - Height()));
  }
}

void ListBox::SetItemIndex(int index) {
  if (index < kNoSelection || index >= static_cast<int>(count_)) index = kNoSelection;
  if (index != selected_) {
    WillChange();
    selected_ = index;
    Repaint();
    KeepInView(index);
    // The handler runs last, when the selection is stored and the entry has been scrolled into
    // view.
    if (on_selection_change) on_selection_change(*this);
  } else {
    // Selecting the same entry again sends no notification but still brings it back if it was
    // scrolled away.
    KeepInView(index);
  }
}

int ListBox::NavigationTarget(int key) const {
  const int last = static_cast<int>(count_) - 1;
  const int page = RowsInView() * columns_;
  const int sel = selected_;
  // Without a selection, End picks the last entry and the other navigation keys the first.
  if (sel == kNoSelection) return key == list_keys::kEnd ? last : 0;
  switch (key) {
    case list_keys::kLeft: return std::max(0, sel - 1);
    case list_keys::kRight: return std::min(last, sel + 1);
    case list_keys::kUp: return sel - columns_ >= 0 ? sel - columns_ : sel;
    case list_keys::kDown: {
      // Into the last row even when it is shorter; nothing below the last row.
      if (sel / columns_ == last / columns_) return sel;
      // With 8 entries in 3 columns, Down from 5 would reach 8, so it stops at 7.
      return std::min(last, sel + columns_);
    }
    case list_keys::kHome: return 0;
    case list_keys::kEnd: return last;
    // A page that would pass the top lands in the first row, in the same column.
    case list_keys::kPageUp: return sel - page >= 0 ? sel - page : sel % columns_;
    case list_keys::kPageDown: {
      if (sel + page <= last) return sel + page;
      const int last_row_start = last - last % columns_;
      // Keeps the column in the last row, or takes the last entry if that row is too short: with 8
      // entries in 3 columns, column 2 gives min(7, 6 + 2) = 7.
      return std::min(last, last_row_start + sel % columns_);
    }
    default: return sel;
  }
}

void ListBox::OnKeyDown(KeyEvent& e) {
  // The owner's handler goes first and can keep the key from the list by setting handled.
  Node::OnKeyDown(e);
  if (e.handled) return;
  switch (e.key) {
    case list_keys::kPageUp: case list_keys::kPageDown: case list_keys::kEnd: case list_keys::kHome:
    case list_keys::kLeft: case list_keys::kUp: case list_keys::kRight: case list_keys::kDown:
      break;
    default:
      return;
  }
  // Navigation keys are consumed even when the list is empty or the selection cannot move.
  e.handled = true;
  if (count_ == 0) return;
  SetItemIndex(NavigationTarget(e.key));
}

void ListBox::OnWheel(PointerEvent& e) {
  Node::OnWheel(e);
  if (e.handled) return;
  // One notch of 120 moves one row, and a positive delta scrolls towards the top.
  ScrollTo(scroll_ - static_cast<float>(e.wheel_delta) / kWheelNotch * item_height_);
  e.handled = true;
}

void ListBox::ThumbDown(PointerEvent& e) {
  if (e.button == PointerButton::Left) thumb_grab_ = e.local.y;
}

void ListBox::ThumbMove(PointerEvent& e) {
  if (thumb_grab_ < 0 || !thumb_->IsPressed()) return;
  const float track = Height() - thumb_->Height();
  if (track <= 0) return;
  // e.local is in the thumb's coordinates; its top in the list's is Top().
  const float new_top = std::clamp(thumb_->Top() + e.local.y - thumb_grab_, 0.0f, track);
  // The reverse of the mapping in UpdateScrollBar(). ScrollTo() then moves the thumb itself, so
  // the next event is measured from its new top.
  ScrollTo(new_top / track * MaxScroll());
}

void ListBox::Draw(DrawContext& dc) const {
  if (selected_ == kNoSelection) return;
  RectF r = EntryRect(static_cast<std::size_t>(selected_));
  // A partly scrolled entry has its highlight cut to the list's area; one wholly outside leaves an
  // empty rectangle and draws nothing.
  r = {std::max(0.0f, r.left), std::max(0.0f, r.top), std::min(Width(), r.right), std::min(Height(), r.bottom)};
  if (r.IsEmpty()) return;
  dc.canvas.FillRoundRect(ToRaster(r), kHighlightRadiusPx, dc.transform, highlight_, dc.opacity);
}

}  // namespace nimbril::scene
