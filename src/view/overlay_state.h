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

// Nothing lies over the pages: for parts built without the launcher form.
class NoOverlays final : public OverlayState {
 public:
  bool FolderOpen() const override { return false; }
  bool DragIconVisible() const override { return false; }
};

// The launcher's answer, asked of the parts that own each overlay once they exist:
// the folder panel answers FolderOpen, icon dragging DragIconVisible.
class LauncherOverlays final : public OverlayState {
 public:
  void SetFolderSource(const OverlayState* folders) { folders_ = folders; }
  void SetDragSource(const OverlayState* drag) { drag_ = drag; }
  bool FolderOpen() const override { return folders_ && folders_->FolderOpen(); }
  bool DragIconVisible() const override { return drag_ && drag_->DragIconVisible(); }

 private:
  const OverlayState* folders_ = nullptr;
  const OverlayState* drag_ = nullptr;
};

}  // namespace nimbril
