#pragma once
// The two-way connection between icon dragging and the folder panel. Dragging asks
// the open folder for its rows and hands it the drops that make or fill folders;
// the folder panel asks the running drag for its item and pointer when a child is
// dragged out of the panel.
#include "toolkit/scene/events.h"

namespace nimbril {

class TscItemData;

// Window coordinates of the open folder panel (the drag code compares the pointer
// with them): F, F0 and FolderContentHeight.
struct FolderDragGeometry {
  int content_top = 0;
  int panel_top = 0;
  int content_height = 0;
};

// What dragging asks of the folder panel.
class FolderDropTarget {
 public:
  virtual ~FolderDropTarget() = default;
  // The folder whose panel is open, or null.
  virtual TscItemData* OpenFolder() = 0;
  virtual FolderDragGeometry OpenFolderGeometry() const = 0;
  // LiveReorder inside the open folder: the dragged child goes to slot.
  virtual void ReorderFolderChild(TscItemData& dragged, int slot) = 0;
  // The drop inside the open folder: the dragged child slides to its index, and the
  // children's order is saved.
  virtual void MoveFolderChildTo(TscItemData& child, int index, bool animated) = 0;
  // The drop onto another top-level item: into the target folder, or into a new
  // folder made at the target's slot holding the target. The whole drop: the moved
  // items shown in the folder without their edit-mode look, the pages closed up,
  // the folder's picture asked of the worker, the file saved. Returns the
  // destination, or null when nothing changed (a failure undoes itself); made_new
  // tells whether the folder was made by this drop.
  virtual TscItemData* DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new) = 0;
  // Opens a folder that a drop just made, a moment later, with its name ready to type.
  virtual void OpenNewFolder(TscItemData& folder) = 0;
  // tmDragOutFolder: the pointer left the open panel's rows.
  virtual void StartDragOutWatch() = 0;
  virtual void StopDragOutWatch() = 0;
  // tmClearLastItemFolder: folders left with one child turn back into it.
  virtual void ScheduleSingleChildDissolve() = 0;

 protected:
  FolderDropTarget() = default;
  FolderDropTarget(const FolderDropTarget&) = default;
  FolderDropTarget& operator=(const FolderDropTarget&) = default;
};

// Until the folder panel joins the launcher no folder is open and a drop onto an
// icon makes none; the folder part will implement FolderDropTarget.
class NoFolderDropTarget final : public FolderDropTarget {
 public:
  TscItemData* OpenFolder() override { return nullptr; }
  FolderDragGeometry OpenFolderGeometry() const override { return {}; }
  void ReorderFolderChild(TscItemData&, int) override {}
  void MoveFolderChildTo(TscItemData&, int, bool) override {}
  TscItemData* DropOntoItem(TscItemData&, TscItemData&, bool* made_new) override {
    if (made_new) *made_new = false;
    return nullptr;
  }
  void OpenNewFolder(TscItemData&) override {}
  void StartDragOutWatch() override {}
  void StopDragOutWatch() override {}
  void ScheduleSingleChildDissolve() override {}
};

// What the folder panel asks of the running drag.
class DragSession {
 public:
  virtual ~DragSession() = default;
  // The dragged item while its drag icon shows, else null.
  virtual TscItemData* DraggedItem() = 0;
  // Stops tmDrag and tmMoveicon; the next pointer move starts them again.
  virtual void PauseDragTimers() = 0;
  // One LiveReorder step at the pointer, as tmMoveicon runs it.
  virtual void LiveReorder() = 0;
  // The pointer in the launcher window's client coordinates (unscaled scene pixels).
  virtual scene::PointF PointerInWindow() const = 0;

 protected:
  DragSession() = default;
  DragSession(const DragSession&) = default;
  DragSession& operator=(const DragSession&) = default;
};

// Until icon dragging joins the launcher nothing is dragged; the drag part will
// implement DragSession.
class NoDragSession final : public DragSession {
 public:
  TscItemData* DraggedItem() override { return nullptr; }
  void PauseDragTimers() override {}
  void LiveReorder() override {}
  scene::PointF PointerInWindow() const override { return {}; }
};

// Hands the folder panel's questions on to the drag part, which is made after it
// (each takes the other); nothing is dragged before it is connected.
class DragSessionRelay final : public DragSession {
 public:
  void Connect(DragSession* target) { target_ = target; }
  TscItemData* DraggedItem() override { return target_ ? target_->DraggedItem() : nullptr; }
  void PauseDragTimers() override {
    if (target_) target_->PauseDragTimers();
  }
  void LiveReorder() override {
    if (target_) target_->LiveReorder();
  }
  scene::PointF PointerInWindow() const override { return target_ ? target_->PointerInWindow() : scene::PointF{}; }

 private:
  DragSession* target_ = nullptr;
};

}  // namespace nimbril
