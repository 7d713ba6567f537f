#include "view/launcher_view_win.h"

#include <vector>

#include "app/launcher_settings.h"
#include "app/paths.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "base/path_util.h"
#include "items/item_loader.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/scene.h"
#include "view/grid_items_load.h"
#include "view/grid_metrics.h"
#include "view/launcher_commands.h"
#include "view/screen_geometry.h"
#include "view/search_panel.h"
#include "view/view_menu_presets.h"

namespace nimbril {

namespace {

constexpr raster::Argb kSceneFill = 0xFF303030u;

IntRect ToIntRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Out of memory ends the enumeration with the monitors collected so far.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
  return GuardCallback([&]() -> BOOL {
    auto* monitors = reinterpret_cast<std::vector<MonitorArea>*>(data);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(monitor, &mi)) {
      monitors->push_back({ToIntRect(mi.rcMonitor), ToIntRect(mi.rcWork)});
    }
    return TRUE;
  }, FALSE);
}

// The name is relative to the Images folder: "shadow.png" is read from Images\shadow.png under
// ResFolder.
raster::SharedBitmap LoadResPicture(const std::wstring& name) {
  return raster::SharedBitmap::Publish(LoadPicture(CombinePath(Paths().ResFolder, L"Images\\" + name)));
}

}  // namespace

LauncherView::LauncherView(LauncherControl& launcher, const OverlayState& overlays)
    : launcher_(launcher), overlays_(overlays) {}

LauncherView::~LauncherView() { Detach(); }

bool LauncherView::Attach(HWND window) {
  window_ = window;
  if (!host_.Attach(window, /*accept_drops=*/true)) return false;
  host_.SetFillColor(kSceneFill);
  grid_ = std::make_unique<LauncherGrid>(host_.GetScene(), CurrentSettings(), overlays_);
  // Holds references to the host, the grid and this view, so the grid has to exist first and
  // Detach drops the keys before the grid.
  keys_ = std::make_unique<LauncherKeys>(host_, *grid_, *this);
  grid_->pi().SetRootFolder(Paths().ResFolder);
  grid_->pi().SetSrcComb(L"Images\\checkbutton.png");
  const ItemPictures pictures{LoadResPicture(L"Loading.png"), LoadResPicture(L"shadow.png"),
                              LoadResPicture(L"folder.png")};
  grid_->SetItemPictures(pictures);
  grid_->SetItemList(&items_);
  grid_->SetUsageRanking(usage_ranking_);
  grid_->Search().SetMagnifier(LoadResPicture(L"search.png"));
  store_ = std::make_unique<ItemsStore>(files_, Paths().ItemsFile);
  icons_ = std::make_unique<LauncherIcons>(items_, host_.GetScene(), pictures,
                                           [this] { SaveItemsIfModified(); }, AppIconTaskFolders());
  // Without a worker the view runs on with no icons object, which is why later uses of icons_ test
  // it for null.
  if (!icons_->Create()) icons_.reset();
  // Comes before LoadItems, so that the grid has its client size when the items arrive.
  ComputeScreenGeometry();
  LoadItems();
  return true;
}

// Works on a view that was attached only in part and may run twice, as the destructor calls it
// again. The icons go first because they refer to the items and the scene; the items are cleared
// while the grid is still there, and the grid goes before the host lets go of the window.
void LauncherView::Detach() {
  if (search_) search_->Detach();
  search_ = nullptr;
  icons_.reset();
  if (store_) ClearItems(items_, store_->document());
  if (grid_) grid_->DestroyPageLayers();
  keys_.reset();
  grid_.reset();
  if (window_) host_.Detach();
  window_ = nullptr;
}

void LauncherView::ComputeScreenGeometry() {
  LauncherSettings& settings = MutableSettings();
  ScreenGeometryInput input;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&input.monitors));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  input.primary_work_area = ToIntRect(work);
  input.in_screen_index = settings.InScreenIndex;
  input.desk_mode = settings.IsDeskMode;
  input.full_screen = settings.FullScreenMode;
  input.indicator_strip_height = settings.PageIndicatorBottomOffset;
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  const ScreenGeometry g = nimbril::ComputeScreenGeometry(input);
  if (g.monitor_index != settings.InScreenIndex) {
    (void)SaveSetting(setting::InScreenIndex, g.monitor_index);  // in force even if unsaved
  }
  window_rect_ = {g.window.left, g.window.top, g.window.right, g.window.bottom};
  // Moves and sizes the window without activating it or changing its place in the stacking order.
  SetWindowPos(window_, nullptr, g.window.left, g.window.top, g.window.Width(), g.window.Height(),
               SWP_NOACTIVATE | SWP_NOZORDER);
  // The client size and background bounds are set before the search box is placed.
  grid_->SetClientSize(g.window.Width(), g.window.Height());
  grid_->bgImg().SetBounds(static_cast<float>(g.background.left),
                           static_cast<float>(g.background.top),
                           static_cast<float>(g.background.Width()),
                           static_cast<float>(g.background.Height()));
  grid_->PlaceSearchBox(true);
}

void LauncherView::LoadItems() {
  {
    // The block ends the scene update before icon loading begins, so the loaded items are in place
    // by then.
    scene::UpdateScope update(host_.GetScene());
    // Only the number of items per page is taken from these metrics, for the callback that fills a
    // default items file.
    const int per_page = ComputeGridMetrics(GridSettingsFrom(CurrentSettings()), 1, 1).items_per_page;
    ItemLoadContext context{store_->document(), &NewFolderGuid, grid_.get()};
    LoadItemsModel(*store_, context, items_,
                   [per_page](ItemsDocument& doc) { CreateDefaultItemsFile(doc, per_page); },
                   GridLoadSteps(*grid_));
    grid_->PlaceSearchBox(true);
    if (search_) search_->SearchAgain();
  }
  // Page and count are read after the load, since the new items decide how many pages there are.
  if (icons_) icons_->BeginLoading(grid_->CurrentPage(), grid_->PageCount());
}

// Null takes the panel away from the view and from the icons alike.
void LauncherView::SetSearchPanel(SearchPanel* panel) {
  search_ = panel;
  if (icons_) icons_->SetPictureObserver(panel);
}

void LauncherView::SaveItemsIfModified() {
  if (store_) (void)store_->SaveItemsIfModified();  // a failure keeps the mark: the next save retries
}

// The order matters: the layout needs the new metrics, the save picks up what the layout changed
// in the document, and the icons compare sizes and pages only once the items have moved.
void LauncherView::Relayout() {
  grid_->ComputeGridMetrics(store_->document());
  grid_->LayoutItems(items_, store_->document());
  SaveItemsIfModified();
  if (icons_) icons_->AfterRelayout(grid_->CurrentPage(), grid_->PageCount());
  if (search_) search_->SearchAgain();
  host_.GetScene().InvalidateAll();
}

void LauncherView::FullRelayout(bool refresh) {
  ComputeScreenGeometry();
  // Runs after the geometry, so the new background can be made for the window's new size.
  if (refresh) launcher_.RefreshBackground();
  Relayout();
}

void LauncherView::SetIconSize(int size) {
  LauncherSettings& s = MutableSettings();
  // Limited before the comparison, so a step beyond the limit ends at the next line without a save
  // or relayout.
  size = ClampIconSize(size);
  if (size == s.IconSize) return;
  s.IconSize = size;
  // A preset leaves CustomIconSize alone, so the menu's custom entry keeps the last size that was
  // not a preset.
  if (!IsPresetIconSize(size)) s.CustomIconSize = size;
  StageSetting(setting::CustomIconSize, s.CustomIconSize);
  (void)SaveSetting(setting::IconSize, s.IconSize);
  Relayout();
}

void LauncherView::SetPageMargin(int margin) {
  LauncherSettings& s = MutableSettings();
  if (margin == s.pageMarginsLeft) return;
  s.pageMarginsLeft = margin;
  (void)SaveSetting(setting::pageMarginsLeft, margin);
  Relayout();
}

void LauncherView::SetPageTopMargin(int margin) {
  LauncherSettings& s = MutableSettings();
  if (margin == s.pageMarginsTop) return;
  s.pageMarginsTop = margin;
  (void)SaveSetting(setting::pageMarginsTop, margin);
  Relayout();
}

void LauncherView::SetIconVertSpace(int space) {
  LauncherSettings& s = MutableSettings();
  space = ClampIconVertSpace(space);
  if (space == s.IconVertSpace) return;
  // Changed before Relayout, so that the new metrics can take it up.
  s.IconVertSpace = space;
  (void)SaveSetting(setting::IconVertSpace, space);
  Relayout();
}

void LauncherView::ApplyIconSizeTag(int tag) {
  // A tag that stands for no size gives an empty result and changes nothing.
  if (const std::optional<int> size = IconSizeForTag(tag, CurrentSettings().CustomIconSize)) {
    SetIconSize(*size);
  }
}

void LauncherView::SetAsDefaultPage() {
  LauncherSettings& s = MutableSettings();
  // Needs no relayout, as no item moves.
  s.DefPageIndex = grid_->CurrentPage();
  (void)SaveSetting(setting::DefPageIndex, s.DefPageIndex);
}

bool LauncherView::IsDefaultPageChecked() const {
  // False while there is no grid, so the menu can ask before Attach or after Detach.
  return grid_ && nimbril::IsDefaultPageChecked(grid_->CurrentPage(), CurrentSettings().DefPageIndex);
}

void LauncherView::Run(const NavCommand& command) {
  switch (command.action) {
    case NavAction::PreviousPage: grid_->PreviousPage(); break;
    case NavAction::NextPage: grid_->NextPage(); break;
    // From the margin in use, so a hand-edited value out of range does not swallow presses.
    case NavAction::ChangePageMargin: SetPageMargin(grid_->Metrics().margin_left + command.delta); break;
    case NavAction::ChangeIconSize: SetIconSize(grid_->Metrics().icon_size + command.delta); break;
    case NavAction::ChangeIconVertSpace:
      SetIconVertSpace(grid_->Metrics().vert_space + command.delta);
      break;
    case NavAction::ClearSearch: grid_->Search().txtSBox().SetText(L""); break;
    case NavAction::HideLauncher: launcher_.HideLauncher(); break;
    // The same way as the menu item, so one place decides.
    case NavAction::ToggleEditMode: SendMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdEditMode, 0), 0); break;
    case NavAction::CloseOptions:
      if (options_closer_) options_closer_->CloseOptionsDialog();
      break;
    default:
      break;
  }
}

bool LauncherView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (!grid_) return false;
  // A key press ends here, because the key handling has already offered it to the host; passing it
  // on would deliver it twice. A wheel turn it does not take goes on to the host.
  if (keys_ && keys_->HandleMessage(msg, wp, lp, result)) return true;
  return host_.HandleMessage(msg, wp, lp, result);
}

}  // namespace nimbril
