#pragma once
// The launcher's pointer interaction: a click on an icon starts its item, a long
// press enters edit mode (icons jiggle, close boxes show), a press that moves drags
// the icon or swipes the pages, a close box deletes its item after a confirmation,
// and the started item gives off a growing, fading copy of its icon. Portable: the
// scene delivers the pointer events, the timers run on a TimerHost, times come from
// the scene's clock.
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/events.h"
#include "toolkit/timer.h"
#include "view/edit_mode_access.h"
#include "view/hide_resets.h"
#include "view/icon_drag.h"
#include "view/item_input_binder.h"
#include "view/search_click_effect.h"

namespace nimbril {

class FolderHooks;
class IconMenus;
class InteractionServices;
class ItemList;
class ItemsStore;
class ItemStart;
class LauncherGrid;
class OverlayState;
class PageArranger;
class RandomSource;
class TscItemData;
struct LauncherSettings;

namespace scene {
class Node;
class ImageNode;
}  // namespace scene

// The pointer state of the launcher form. Items are named by their id (0: none),
// so that a deletion in between never leaves a dangling press.
struct PointerState {
  std::uint64_t PressedIcon = 0;
  std::uint64_t ContextIcon = 0;
  bool LeftDown = false;
  bool RightDown = false;
  bool BackgroundDown = false;
  scene::PointF PressPoint;  // scene pixels: the window does not move during a press
  scene::PointF LastPoint;   // where the pointer was last seen during the press
  float PressX = 0;
  float SlideStartX = 0;
  float SlideEndX = 0;
  double PressTime = 0;  // milliseconds of the scene clock
  double ReleaseTime = 0;
  bool EditMode = false;
};

struct InteractionParts {
  LauncherGrid& grid;
  ItemList& items;
  ItemsStore& store;
  LauncherSettings& settings;
  const OverlayState& overlays;
  FolderHooks& folders;
  IconMenus& menus;
  IconDrag& drag;
  ItemStart& starter;
  PageArranger& arranger;
  InteractionServices& services;
  RandomSource& random;
};

class IconInteraction final : public ItemInputBinder,
                              public HideResets,
                              public SearchClickEffect,
                              public EditModeAccess {
 public:
  static constexpr float kDragStartPx = 3;       // pointer movement that starts a drag
  static constexpr float kClickSlidePx = 6;      // container movement that is no click
  static constexpr double kClickMs = 400;        // a longer press is no click
  static constexpr double kQuickSwipeMs = 300;   // a background swipe this short flips
  static constexpr std::uint32_t kLongPressMs = 1000;  // tmDownEdit
  static constexpr std::uint32_t kDeferredDeleteMs = 100;  // tmdelicon
  static constexpr double kEditModeOffSeconds = 0.2;
  static constexpr double kRemoveSeconds = 0.2;
  static constexpr float kClickScaleTo = 2.5f;
  static constexpr float kPressedOpacity = 0.8f;

  IconInteraction(const InteractionParts& parts, TimerHost* timers = DefaultTimerHost());
  ~IconInteraction() override;
  IconInteraction(const IconInteraction&) = delete;
  IconInteraction& operator=(const IconInteraction&) = delete;

  // Hangs the handlers on the pages container, the root and every item built so far.
  void BindAll();
  // ItemInputBinder: the icon and close box of one item.
  void BindItemInput(TscItemData& item) override;

  // Event handlers.
  void iconMouseDown(TscItemData& item, const scene::PointerEvent& e);
  void iconMouseMove(TscItemData& item, const scene::PointerEvent& e);
  void iconMouseUp(TscItemData& item, const scene::PointerEvent& e);
  void iconMouseEnter(TscItemData& item);
  void iconMouseLeave(TscItemData& item);
  void closeBtMouseDown(TscItemData& item, const scene::PointerEvent& e);
  void closeBtMouseUp(TscItemData& item, const scene::PointerEvent& e);
  void bgMouseDown(const scene::PointerEvent& e);
  void bgMouseMove(const scene::PointerEvent& e);
  void bgMouseUp(const scene::PointerEvent& e);
  void RootMainMouseUp(const scene::PointerEvent& e);
  void EditMode1Click() { SetEditMode(!state_.EditMode); }
  void DisableIconDragMove1Click();
  // The system took the pointer away: a release without action.
  void OnCaptureLost();

  // Operations.
  void ActivateItem(TscItemData& item, bool ctrl);
  void ClickScaleEffect(TscItemData& item);
  // The same over any icon (a search result: no shadow).
  void ClickScaleEffect(const scene::Node& layer, const scene::ImageNode& icon,
                        const scene::ImageNode* shadow);
  // EditModeAccess.
  void SetEditMode(bool on) override;
  bool EditMode() const override { return state_.EditMode; }
  void ApplyItemEditMode(TscItemData& item, bool on) override { ApplyEditMode(item, on); }
  void DeleteWithConfirmation(TscItemData& item);
  void RemoveItem(TscItemData& item, bool animate, bool detach);

  // SearchClickEffect: a search result starts; its icon has no shadow.
  void ClearPressedIcon() override;
  void PlayResultClickEffect(scene::ImageNode& icon) override;

  // HideResets.
  void BeforeHide() override;
  void AfterHide() override;

  const PointerState& State() const { return state_; }
  // The icon the icon menu acts on (null when it is gone).
  TscItemData* ContextItem() const;
  // A right click elsewhere (a search result) names the item the icon menu acts on.
  void SetContextItem(const TscItemData& item);
  TXTimer& tmDownEdit() { return tm_down_edit_; }
  TXTimer& tmClickScaleAni() { return tm_click_scale_ani_; }
  TXTimer& tmdelicon() { return tm_del_icon_; }
  scene::Node& imgClickScaleAni() { return *img_click_scale_ani_; }

 private:
  double NowMs() const;
  bool DragAllowed() const;
  float ContainerX() const;
  void RestorePressedLayer();
  void ClearPointerState();
  void OntmDownEdit();
  void OntmClickScaleAni();
  void Ontmdelicon();
  void ApplyEditMode(TscItemData& item, bool on);
  const raster::SharedBitmap& CloseBoxPicture();
  void RemoveNow(std::uint64_t id, bool animate, bool detach);
  std::shared_ptr<TscItemData> TakeOutOfList(TscItemData& item);

  LauncherGrid& grid_;
  ItemList& items_;
  ItemsStore& store_;
  LauncherSettings& settings_;
  const OverlayState& overlays_;
  FolderHooks& folders_;
  IconMenus& menus_;
  IconDrag& drag_;
  ItemStart& starter_;
  PageArranger& arranger_;
  InteractionServices& services_;
  RandomSource& random_;
  PointerState state_;
  bool dragging_ = false;
  raster::SharedBitmap close_box_;
  bool close_box_loaded_ = false;
  scene::Node* img_click_scale_ani_ = nullptr;
  scene::ImageNode* imgscale_ = nullptr;
  scene::ImageNode* imgscalesd_ = nullptr;
  // Deletions asked for while one runs wait their turn.
  bool removing_ = false;
  std::vector<std::uint64_t> pending_deletes_;
  TXTimer tm_down_edit_;
  TXTimer tm_click_scale_ani_;
  TXTimer tm_del_icon_;
};

}  // namespace nimbril
