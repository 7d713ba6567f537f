#pragma once
// A list of fixed-size entries laid out in rows of a set number of columns,
// scrolled vertically: a selection highlight, the arrow, Home/End and page
// keys, the wheel, and a thin scroll bar whose thumb can be dragged. Only the
// rows in view and one screen on either side exist as nodes; the owner builds
// each entry's content when it comes into that range.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {

class ShapeNode;

// Virtual-key codes the list acts on (the values Windows gives them).
namespace list_keys {
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
}  // namespace list_keys

inline constexpr int kNoSelection = -1;

class ListBox : public Node {
 public:
  ListBox();
  ~ListBox() override;

  // At least one column; entries keep their size whatever the list's width.
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  void SetItemSize(float width, float height);
  float ItemWidth() const { return item_width_; }
  float ItemHeight() const { return item_height_; }

  // A new set of entries: the built ones go, the selection is cleared and the
  // list scrolls to its top.
  void Reset(std::size_t count);
  std::size_t Count() const { return count_; }

  // Fills an entry node (already sized and placed, its tag the index) for entry
  // `index`. The node
  // may come back from an earlier entry with that entry's children, which the
  // owner updates rather than adds again: pictures and texts that stay the same
  // then cost nothing to draw again.
  std::function<void(std::size_t index, Node& entry)> build_entry;
  std::function<void(ListBox&)> on_selection_change;

  int ItemIndex() const { return selected_; }
  // Selects the entry (kNoSelection clears) and scrolls it into view.
  void SetItemIndex(int index);
  // The entry's node while it is built (in view or near it), else null.
  Node* EntryNode(std::size_t index) const;

  float ScrollOffset() const { return scroll_; }
  void ScrollTo(float offset);
  float MaxScroll() const;
  int RowsInView() const;

  // The entry rectangle in the list's own coordinates (scrolling applied).
  RectF EntryRect(std::size_t index) const;

  void Draw(DrawContext& dc) const override;
  void OnKeyDown(KeyEvent& e) override;
  void OnWheel(PointerEvent& e) override;

 protected:
  void OnResized() override;

 private:
  int Rows() const;
  void Realize();
  void Recycle(Node& entry);
  Node& TakeEntry();  // a spare entry, or a new one
  void PlaceEntries();
  void UpdateScrollBar();
  void KeepInView(int index);
  int NavigationTarget(int key) const;
  void ThumbDown(PointerEvent& e);
  void ThumbMove(PointerEvent& e);

  int columns_ = 1;
  float item_width_ = 100;
  float item_height_ = 100;
  std::size_t count_ = 0;
  int selected_ = kNoSelection;
  float scroll_ = 0;
  std::map<std::size_t, Node*> built_;
  std::vector<std::unique_ptr<Node>> spare_;  // entries out of use, kept for the next ones
  ShapeNode* thumb_ = nullptr;
  float thumb_grab_ = -1;  // where the thumb was taken, in its own pixels
  raster::Argb highlight_ = 0x46FFFFFFu;
};

}  // namespace nimbril::scene
