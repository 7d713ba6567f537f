#pragma once
// The launcher's page grid in the scene: the pages container with one layer per
// page, the item layers in their slots, the page indicator strip, and the page
// slides. Portable: the window binding feeds it sizes, settings and input.
#include <array>
#include <functional>
#include <memory>

#include "items/item_loader.h"
#include "toolkit/scene/animation.h"
#include "toolkit/timer.h"
#include "view/animation_activity.h"
#include "view/animation_guard.h"
#include "view/grid_metrics.h"
#include "view/grid_slots.h"
#include "view/item_input_binder.h"
#include "view/item_scene.h"
#include "view/overlay_state.h"
#include "view/page_effects.h"
#include "view/search_box.h"

namespace nimbril {

class ItemList;
class ItemsDocument;
class UsageRanking;
struct LauncherSettings;

namespace scene {
struct FontSpec;
class Scene;
class Node;
class ImageNode;
class TextNode;
class TkxPageIndicator;
}  // namespace scene

inline constexpr int kPageLayerSlots = 20;

scene::FontSpec CaptionFont(const LauncherSettings& settings);

class LauncherGrid final : public ItemSceneBuilder, public PageEffects, public AnimationActivity {
 public:
  // Builds the launcher's nodes under the scene's root; its timers (tmaj,
  // tmDelPage) run on the given manager. An open folder keeps the page from
  // sliding, a dragged icon keeps the empty pages at the end.
  LauncherGrid(scene::Scene& scene, const LauncherSettings& settings, const OverlayState& overlays,
               TimerHost* timers = DefaultTimerHost());
  ~LauncherGrid();
  LauncherGrid(const LauncherGrid&) = delete;
  LauncherGrid& operator=(const LauncherGrid&) = delete;

  scene::Node& RootMain();
  scene::ImageNode& bgImg() { return *bg_img_; }
  scene::Node& lpi() { return *lpi_; }
  scene::TkxPageIndicator& pi() { return *pi_; }
  scene::Node& PagesContainer() { return *pages_container_; }
  scene::Node* PageLayer(int i) const;
  SearchBox& Search() { return *search_box_; }
  scene::Node& pnlSbox() { return search_box_->pnlSbox(); }
  scene::Node& pnlSearch() { return search_box_->pnlSearch(); }
  // tmaj: shared with the show and hide effects.
  AnimationGuard& Guard() { return guard_; }
  TXTimer& tmDelPage() { return tm_del_page_; }

  // Page size from the client size; places the indicator strip.
  void SetClientSize(int width, int height);
  // Metrics from the settings and the current page size; page count from the document.
  void ComputeGridMetrics(const ItemsDocument& document);
  const GridMetrics& Metrics() const { return metrics_; }
  int PageCount() const { return page_count_; }
  int CurrentPage() const { return current_page_; }
  int PageWidth() const { return page_width_; }
  int ItemCapacity() const { return metrics_.items_per_page * page_count_; }
  void SetCurrentPage(int page);

  void CreatePageLayer(int i);
  void DestroyPageLayers();
  // Runs before the page layers go, so that a part with nodes on a page takes them back.
  void SetBeforePagesDestroyed(std::function<void()> hook) { before_pages_destroyed_ = std::move(hook); }
  void LayoutPagesContainer();
  // The launcher's top-level items; the page removal asks them which pages are empty.
  void SetItemList(const ItemList* items) { item_list_ = items; }
  // The usage counts LayoutItems orders the items by (AutoArrangeIconsByUsage).
  void SetUsageRanking(const UsageRanking* ranking) { usage_ranking_ = ranking; }
  // Slots, parents and positions of every top-level item; writes changed slots
  // (and renumbered folder children) to the document and reports whether
  // anything changed.
  bool LayoutItems(ItemList& items, ItemsDocument& document);

  // One more empty page, never beyond kMaxPages; false when there was no room.
  [[nodiscard]] bool AddPage();
  // Removes the last page when no item is drawn on it; leaves it first when it
  // is the current page. False when the page stays.
  [[nodiscard]] bool RemoveLastPage();
  // tmDelPage: a moment later, drops the empty pages at the end.
  void StartDeletePageTimer();
  void RemoveEmptyLastPages();

  // The search box on the current page, or off the pages while they move.
  void PlaceSearchBox(bool on_page) override;

  void UpdatePageVisibility(bool only_current) override;
  void UpdatePageIndicator();
  void GoToPage(int page, bool animated);
  void NextPage() { GoToPage(current_page_ + 1, true); }
  void PreviousPage() { GoToPage(current_page_ - 1, true); }
  // Back to where the current page belongs after a swipe that did not flip.
  void SnapToCurrentPage() { GoToPage(current_page_, true); }
  // The indicator's change: a jump next to the target, then a one-page slide.
  void OnIndicatorChange();

  scene::FloatAnimation& SlideAnimation() { return *slide_; }
  // The page layer's own "Position.Z" animation (0.2 s) that the appear and
  // disappear effects drive; null while the page has no layer.
  scene::FloatAnimation* PageZAnimation(int page) const;

  // PageEffects.
  scene::Node* CurrentPageLayer() override { return PageLayer(current_page_); }
  bool AnimateCurrentPageZ(float from, float to, double seconds,
                           std::function<void(float stop_value)> finished) override;
  void SetEffectGuard(bool on) override;
  scene::Node* VisibleSearchPanel() override;
  void ShowPages(bool visible) override;
  void FocusPages() override;

  // AnimationActivity.
  bool PageSlideRunning() const override;
  bool AnimationGuardOn() const override { return guard_.Active(); }

  // Items are built under the pages container (LayoutItems hands them to their
  // page); a folder child under its folder's own hidden layout.
  void SetItemPictures(ItemPictures pictures) { pictures_ = std::move(pictures); }
  void BuildItemScene(TscItemData& item) override;
  // The hidden layout that holds a folder's children, made on first need (null for
  // an item without scene objects).
  scene::Node* FolderLayoutOf(TscItemData& folder);
  // Every item built from now on gets its pointer handlers from binder (null: none).
  void SetItemInputBinder(ItemInputBinder* binder) { input_binder_ = binder; }

 private:
  scene::Node& ParentFor(int page);
  void MeasureCaption();
  bool LayoutFolderChildren(TscItemData& folder, ItemsDocument& document);
  void OnSlideFinished();
  bool NavigationBlocked();

  scene::Scene& scene_;
  const LauncherSettings& settings_;
  const OverlayState& overlays_;
  scene::ImageNode* bg_img_ = nullptr;
  scene::Node* lpi_ = nullptr;
  scene::TkxPageIndicator* pi_ = nullptr;
  scene::TextNode* txt_fps_ = nullptr;
  scene::Node* pages_container_ = nullptr;
  scene::FloatAnimation* slide_ = nullptr;
  std::array<scene::Node*, kPageLayerSlots> page_layers_{};
  std::array<scene::FloatAnimation*, kPageLayerSlots> page_z_{};
  // Who waits for each page's depth animation to reach its end.
  std::array<std::function<void(float)>, kPageLayerSlots> page_z_finished_{};
  std::unique_ptr<SearchBox> search_box_;
  AnimationGuard guard_;
  TXTimer tm_del_page_;
  const ItemList* item_list_ = nullptr;
  const UsageRanking* usage_ranking_ = nullptr;
  ItemPictures pictures_;
  ItemInputBinder* input_binder_ = nullptr;
  std::function<void()> before_pages_destroyed_;
  GridMetrics metrics_;
  int caption_height_ = kStartCaptionHeight;
  int page_width_ = 0;
  int page_height_ = 0;
  int page_count_ = 1;
  int current_page_ = 0;
  bool indicator_guard_ = false;
};

}  // namespace nimbril
