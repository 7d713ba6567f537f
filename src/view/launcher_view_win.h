#pragma once
// The launcher's scene on its window: the scene host, the page grid, the items
// file and the list of items, the monitor geometry, and the keyboard and wheel
// table. The form creates one and hands it its messages first.
#include <windows.h>

#include <memory>

#include "activation/application_events_win.h"
#include "activation/options_dialog_query.h"
#include "items/item_list.h"
#include "items/items_files_win.h"
#include "items/items_store.h"
#include "toolkit/host/window_scene_host_win.h"
#include "view/launcher_control.h"
#include "view/launcher_grid.h"
#include "view/launcher_icons_win.h"
#include "view/launcher_keys_win.h"
#include "view/navigation_actions.h"
#include "view/overlay_state.h"

namespace nimbril {

class SearchPanel;

class LauncherView final : public NavigationActions, public KeyTableSource {
 public:
  // The launcher hides on Esc and builds a new background through `launcher`;
  // `overlays` holds the pages still while a folder or a dragged icon lies over them.
  LauncherView(LauncherControl& launcher, const OverlayState& overlays);
  ~LauncherView() override;
  LauncherView(const LauncherView&) = delete;
  LauncherView& operator=(const LauncherView&) = delete;

  // Builds the scene on the window, places it on its monitor and loads the items.
  [[nodiscard]] bool Attach(HWND window);
  void Detach();
  // True when the message was the view's; *result is the answer then.
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

  void ComputeScreenGeometry();
  void LoadItems();
  // The background refresh runs between the geometry and the layout when asked.
  void FullRelayout(bool refresh_background = false);
  void SetIconSize(int size);
  void SetPageMargin(int margin);
  void SetPageTopMargin(int margin);
  void SetIconVertSpace(int space);
  // The View menu: an icon-size item by its tag, and "Set As Default Page".
  void ApplyIconSizeTag(int tag);
  void SetAsDefaultPage();
  bool IsDefaultPageChecked() const;

  // The usage counts the layout orders by; set before Attach.
  void SetUsageRanking(const UsageRanking* ranking) { usage_ranking_ = ranking; }
  LauncherGrid& Grid() { return *grid_; }
  // The keyboard and wheel table (null before Attach and after Detach).
  LauncherKeys* Keys() override { return keys_.get(); }
  host::WindowSceneHost& Host() { return host_; }
  ItemList& Items() { return items_; }
  // The items file and its document (null before Attach).
  ItemsStore* Store() { return store_.get(); }
  // The icons' loading and the background worker (null before Attach).
  LauncherIcons* Icons() { return icons_.get(); }
  // ClosingFlag: the launcher starts closing, icon loading stops.
  void SetClosing() noexcept {
    if (icons_) icons_->SetClosing();
  }
  // The launcher's window rectangle on its monitor, for showing.
  RECT WindowRect() const { return window_rect_; }

  // The result panel searches again after every load and relayout, so that no
  // result outlives its item and the entries take the new grid spacing.
  void SetSearchPanel(SearchPanel* panel);

  // Who closes the options dialog on Esc (null: nobody).
  void SetOptionsCloser(OptionsDialogCloser* closer) { options_closer_ = closer; }

  // NavigationActions: what a key or a wheel turn asked for.
  void Run(const NavCommand& command) override;

 private:
  void Relayout();
  void SaveItemsIfModified();

  LauncherControl& launcher_;
  const OverlayState& overlays_;
  HWND window_ = nullptr;
  host::WindowSceneHost host_;
  std::unique_ptr<LauncherGrid> grid_;
  std::unique_ptr<LauncherKeys> keys_;
  WinItemsFileAccess files_;
  std::unique_ptr<ItemsStore> store_;
  ItemList items_;
  std::unique_ptr<LauncherIcons> icons_;
  SearchPanel* search_ = nullptr;
  RECT window_rect_{};
  const UsageRanking* usage_ranking_ = nullptr;
  OptionsDialogCloser* options_closer_ = nullptr;
};

}  // namespace nimbril
