#pragma once
// The folder panel: a folder opens in place, the rows below it slide down, the rest
// of the page dims behind a backdrop, and a pop-over with a callout pointing at the
// folder grows out under its row with the folder's name and children. The name is
// edited in place; closing turns a folder left with one child back into it, or has
// the worker rebuild its picture. Portable: the scene delivers the events, the
// timers run on a TimerHost, the system is behind FolderServices.
#include <cstdint>
#include <string_view>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/events.h"
#include "toolkit/timer.h"
#include "view/folder_close.h"
#include "view/folder_drag.h"
#include "view/folder_geometry.h"
#include "view/folder_hooks.h"
#include "view/folder_items.h"
#include "view/overlay_state.h"

namespace nimbril {

class EditModeAccess;
class FolderServices;
class ItemList;
class ItemsStore;
class LauncherGrid;
class PageArranger;
class TscItemData;
struct LauncherSettings;

namespace host {
class TkxEdit;
}
namespace scene {
class CalloutNode;
class ImageNode;
class Node;
class TextNode;
}  // namespace scene

struct FolderPanelParts {
  LauncherGrid& grid;
  ItemList& items;
  ItemsStore& store;
  const LauncherSettings& settings;
  PageArranger& arranger;
  FolderServices& services;
  EditModeAccess& edit;
  DragSession& drag;
};

class FolderPanel final : public FolderHooks, public FolderClose, public OverlayState, public FolderDropTarget {
 public:
  static constexpr std::uint32_t kAfterSetFolderModeMs = 200;
  static constexpr std::uint32_t kDragOutFolderMs = 200;
  static constexpr std::uint32_t kClearLastItemFolderMs = 500;
  static constexpr float kDimmedRowsOpacity = 0.45f;
  static constexpr float kCaptionTop = 40;  // inside the pop-over, below the callout
  static constexpr float kCaptionFontPx = 20.0f * 96 / 72;  // 20 pt

  explicit FolderPanel(const FolderPanelParts& parts, TimerHost* timers = DefaultTimerHost());
  ~FolderPanel() override;
  FolderPanel(const FolderPanel&) = delete;
  FolderPanel& operator=(const FolderPanel&) = delete;

  // Opens or closes the panel; dropped while a change is under way.
  void SetFolderOpen(TscItemData& folder, bool open);
  // Puts everything back at once, without effects, dissolving or saving: before the
  // pages are torn down and before the open folder is deleted.
  void CloseAtOnce();

  // The timers' work and the components' events.
  void OntmAfterSetFolderMode();
  void OntmDragOutFolder();
  void DissolveSingleChildFolders();  // tmClearLastItemFolder
  void BackdropPressed();
  void fbgCapMouseDown();
  void fbgEditChangeTracking();
  void fbgEditDblClick();
  void fbgEditKeyDown(scene::KeyEvent& e);

  // FolderHooks (OpenFolder also answers FolderDropTarget).
  TscItemData* OpenFolder() override;
  void ToggleFolder(TscItemData& folder) override;
  void CloseFolder() override;
  void ReflowOpenFolder() override;
  void ForgetFolder(TscItemData& folder) override;
  // FolderClose.
  void CloseOpenFolder() override { CloseFolder(); }
  // OverlayState: the folder half.
  bool FolderOpen() const override { return folder_open_; }
  bool DragIconVisible() const override { return false; }
  // FolderDropTarget.
  FolderDragGeometry OpenFolderGeometry() const override;
  void ReorderFolderChild(TscItemData& dragged, int slot) override;
  void MoveFolderChildTo(TscItemData& child, int index, bool animated) override;
  TscItemData* DropOntoItem(TscItemData& dragged, TscItemData& target, bool* made_new) override;
  void OpenNewFolder(TscItemData& folder) override;
  void StartDragOutWatch() override;
  void StopDragOutWatch() override;
  void ScheduleSingleChildDissolve() override;

  FolderItems& Items() { return items_ops_; }
  bool NewFolderPending() const { return new_folder_pending_; }
  bool Changing() const;  // the open/close guard
  const FolderOpenGeometry& Geometry() const { return geometry_; }

  scene::Node& FolderBackdrop() { return *backdrop_; }
  scene::Node& UpperRows() { return *upper_rows_; }
  scene::Node& LowerRows() { return *lower_rows_; }
  scene::Node& fbgImgPl() { return *panel_; }
  scene::CalloutNode& fbgImgBg() { return *panel_bg_; }
  scene::ImageNode& fbgImgSdTop() { return *shadow_top_; }
  scene::ImageNode& fbgImgSdBottom() { return *shadow_bottom_; }
  scene::ImageNode& fbgImgArr() { return *arrow_; }
  scene::TextNode& fbgCap() { return *caption_; }
  host::TkxEdit& fbgEdit() { return *edit_box_; }
  TXTimer& tmAfterSetFolderMode() { return tm_after_set_folder_mode_; }
  TXTimer& tmDragOutFolder() { return tm_drag_out_folder_; }
  TXTimer& tmClearLastItemFolder() { return tm_clear_last_item_folder_; }

 private:
  void BuildComponents();
  void LoadPanelPictures();
  // The pop-over's body at its full size, the tile laid out once per size: a frame
  // then draws one picture instead of tiling the area again.
  void PrepareBody(int width, int height);
  void Open(TscItemData& folder);
  void Close(TscItemData& folder);
  void FinishOpening(TscItemData& folder);
  void FinishClosing(TscItemData& folder);
  // Items, rows, backdrop and layout back where they rest while no folder is open.
  void RestorePage(TscItemData* folder);
  void PlaceCaption(const std::wstring& text);
  void StartEditingName();
  void EndEditingName();
  void SetGuard(bool on);
  TscItemData* FindOpen() const;
  scene::Node* FolderPage(const TscItemData& folder) const;

  LauncherGrid& grid_;
  ItemList& items_;
  ItemsStore& store_;
  const LauncherSettings& settings_;
  FolderServices& services_;
  EditModeAccess& edit_;
  DragSession& drag_;
  FolderItems items_ops_;

  scene::Node* backdrop_ = nullptr;
  scene::Node* upper_rows_ = nullptr;
  scene::Node* lower_rows_ = nullptr;
  scene::Node* panel_ = nullptr;
  scene::CalloutNode* panel_bg_ = nullptr;
  scene::CalloutNode* pointer_ = nullptr;  // the callout's tile-filled triangle
  scene::ImageNode* body_ = nullptr;
  raster::SharedBitmap tile_;
  scene::ImageNode* shadow_top_ = nullptr;
  scene::ImageNode* shadow_bottom_ = nullptr;
  scene::ImageNode* arrow_ = nullptr;
  scene::TextNode* caption_ = nullptr;
  host::TkxEdit* edit_box_ = nullptr;
  bool pictures_loaded_ = false;

  // OpenFolder, by id so that a deletion never leaves it dangling.
  std::uint64_t open_id_ = 0;
  bool folder_open_ = false;
  bool new_folder_pending_ = false;
  bool dissolving_ = false;
  bool dragging_out_ = false;
  FolderOpenGeometry geometry_;
  int content_top_ = 0;  // F, after scrolling
  int panel_top_ = 0;    // F0, after scrolling
  float page_rest_y_ = 0;
  float lower_rest_y_ = 0;
  float panel_target_height_ = kFolderPanelStartHeight;

  TXTimer tm_after_set_folder_mode_;
  TXTimer tm_drag_out_folder_;
  TXTimer tm_clear_last_item_folder_;
};

}  // namespace nimbril
