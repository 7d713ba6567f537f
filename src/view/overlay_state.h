#pragma once
// What lies over the pages and holds them still: an open folder panel keeps the
// page from sliding, a dragged icon keeps empty pages at the end.
namespace nimbril {

class OverlayState {
 public:
  virtual ~OverlayState() = default;
  virtual bool FolderOpen() const = 0;
  virtual bool DragIconVisible() const = 0;

 protected:
  OverlayState() = default;
  OverlayState(const OverlayState&) = default;
  OverlayState& operator=(const OverlayState&) = default;
};

// Until the folder panel and icon dragging join the launcher, nothing lies over
// the pages; those parts will implement OverlayState.
class NoOverlays final : public OverlayState {
 public:
  bool FolderOpen() const override { return false; }
  bool DragIconVisible() const override { return false; }
};

}  // namespace nimbril
