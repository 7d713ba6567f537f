#pragma once
// Dragging an icon to another slot, page or folder. The pointer part starts a drag
// once a pressed icon moved 3 px and ends it on release, on a background press,
// before the launcher hides and when the pointer capture is lost.
namespace nimbril {

class TscItemData;

// Why a drag ends. Every cause drops: the icon lands where the pointer is, or
// goes back to its slot, and is visible again either way.
enum class DragEndCause { Release, BackgroundPress, Hide, CaptureLost };

class IconDrag {
 public:
  virtual ~IconDrag() = default;
  // False while icons cannot be dragged at all: a moving press swipes the pages.
  virtual bool Available() const = 0;
  virtual void StartDrag(TscItemData& item) = 0;
  // The drag icon already shows: the pointer moved on (tmDrag).
  virtual void ContinueDrag() = 0;
  virtual void EndDrag(DragEndCause cause) = 0;
  // tmDrag stops without a drop.
  virtual void StopDragTimer() = 0;

 protected:
  IconDrag() = default;
  IconDrag(const IconDrag&) = default;
  IconDrag& operator=(const IconDrag&) = default;
};

// Until icon dragging joins the launcher a moving press swipes the pages; the drag
// part will implement IconDrag.
class NoIconDrag final : public IconDrag {
 public:
  bool Available() const override { return false; }
  void StartDrag(TscItemData&) override {}
  void ContinueDrag() override {}
  void EndDrag(DragEndCause) override {}
  void StopDragTimer() override {}
};

}  // namespace nimbril
