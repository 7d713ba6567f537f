#pragma once
// Dragging an icon: it lifts off into a translucent copy that follows the pointer
// (tmDrag), the page makes room for it every 200 ms (tmMoveicon, LiveReorder),
// resting at a screen edge turns the page or adds one (tmDragPage), and the drop
// puts it into its slot, onto another icon as a folder, or back where it was.
// Portable: the drag window and the pointer are behind DragIconHost, the timers
// run on a TimerHost.
#include <cstdint>

#include "toolkit/scene/scene_renderer.h"
#include "toolkit/timer.h"
#include "view/drop_hit_test.h"
#include "view/folder_drag.h"
#include "view/icon_drag.h"
#include "view/edit_mode_access.h"
#include "view/overlay_state.h"

namespace nimbril {

class DragIconHost;
class InteractionServices;
class ItemList;
class LauncherGrid;
class PageArranger;
class TscItemData;
struct LauncherSettings;

struct IconDragParts {
  LauncherGrid& grid;
  ItemList& items;
  const LauncherSettings& settings;
  PageArranger& arranger;
  FolderDropTarget& folders;
  DragIconHost& host;
  InteractionServices& services;  // launcher showing, Wait
};

class IconDragger final : public IconDrag, public DragSession, public OverlayState {
 public:
  static constexpr std::uint32_t kDragMs = 10;          // tmDrag
  static constexpr std::uint32_t kMoveIconMs = 200;     // tmMoveicon on a page
  static constexpr std::uint32_t kMoveIconFastMs = 10;  // in a folder, or a folder dragged
  static constexpr std::uint32_t kDragPageMs = 50;      // tmDragPage
  static constexpr std::uint32_t kAfterDropMs = 600;    // tmAfterDrop
  static constexpr int kEdgePx = 5;                     // a page flip this close to the edge
  static constexpr float kDragIconOpacity = 0.7f;
  static constexpr double kDragIconScale = 1.1;
  static constexpr float kLandingOpacity = 0.7f;
  static constexpr double kLandingFadeSeconds = 0.1;

  explicit IconDragger(const IconDragParts& parts, TimerHost* timers = DefaultTimerHost());
  IconDragger(const IconDragger&) = delete;
  IconDragger& operator=(const IconDragger&) = delete;

  // The pointer part, which keeps edit mode; it is made after the dragger.
  void SetEditMode(EditModeAccess* edit_mode) { edit_ = edit_mode ? edit_mode : &no_edit_mode_; }

  // IconDrag.
  bool Available() const override { return true; }
  void StartDrag(TscItemData& item) override;
  void ContinueDrag() override;
  void EndDrag(DragEndCause cause) override;
  void StopDragTimer() override;

  // DragSession.
  TscItemData* DraggedItem() override;
  void PauseDragTimers() override;
  void LiveReorder() override;
  scene::PointF PointerInWindow() const override;

  // OverlayState: the drag window lies over the pages while it shows.
  bool FolderOpen() const override { return false; }
  bool DragIconVisible() const override;

  TXTimer& tmDrag() { return tm_drag_; }
  TXTimer& tmMoveicon() { return tm_moveicon_; }
  TXTimer& tmDragPage() { return tm_drag_page_; }
  TXTimer& tmAfterDrop() { return tm_after_drop_; }

 private:
  void OntmDrag();
  void OntmMoveicon();
  void OntmDragPage();
  void OntmAfterDrop();
  void StopAllTimers();
  raster::SharedBitmap Snapshot(scene::Node& layer);
  DropHit HitAtPointer() const;
  // The drop of a dragged item whose drag window shows; true when it went into a
  // folder. *dropped_page is the page it was given.
  bool Drop(TscItemData& dragged, DragEndCause cause, int* dropped_page);
  bool DropIntoFolder(TscItemData& dragged, TscItemData& target);
  void LandLayer(TscItemData& dragged);
  // The dragged layer visible again, at full opacity, wherever its slot is.
  void Reveal(TscItemData& item);
  void AfterDrop(int dropped_page);
  void KeepPointerCapture(TscItemData& dragged);

  LauncherGrid& grid_;
  ItemList& items_;
  const LauncherSettings& settings_;
  PageArranger& arranger_;
  FolderDropTarget& folders_;
  DragIconHost& host_;
  InteractionServices& services_;
  EditModeRelay no_edit_mode_;  // never connected: edit mode stays off
  EditModeAccess* edit_ = &no_edit_mode_;
  scene::SceneRenderer renderer_{/*parallel=*/false};
  std::uint64_t dragged_id_ = 0;  // by id: a deletion meanwhile never leaves it dangling
  bool ending_ = false;
  int after_drop_page_ = 0;  // tmAfterDrop looks at it again
  TXTimer tm_drag_;
  TXTimer tm_moveicon_;
  TXTimer tm_drag_page_;
  TXTimer tm_after_drop_;
};

}  // namespace nimbril
