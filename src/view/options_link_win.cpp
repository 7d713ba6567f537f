#include "view/options_link_win.h"

#include "activation/activation_triggers_win.h"
#include "activation/tray_icon_win.h"
#include "app/settings_values.h"
#include "toolkit/scene/image_node.h"
#include "view/caption_style.h"
#include "view/display_modes_win.h"
#include "view/launcher_control.h"
#include "view/launcher_view_win.h"
#include "view/search_panel.h"

namespace nimbril {

bool LauncherOptionsLink::LauncherShowing() const { return IsWindowVisible(parts_.window) != FALSE; }

void LauncherOptionsLink::ToggleLauncher() { parts_.launcher.ToggleLauncher(); }

void LauncherOptionsLink::SetDeskMode(bool on) { parts_.modes.SetDeskMode(on); }

void LauncherOptionsLink::SetFullScreenMode(bool on) { parts_.modes.SetFullScreenMode(on); }

void LauncherOptionsLink::SetAutoArrangeIcons(bool on) {
  (void)SaveSetting(setting::AutoArrangeIcons, on);
  if (on) parts_.view.FullRelayout();  // the pages packed
}

void LauncherOptionsLink::SetIconSize(int size) { parts_.view.SetIconSize(size); }

void LauncherOptionsLink::SetPageMargin(int margin) { parts_.view.SetPageMargin(margin); }

void LauncherOptionsLink::SetPageTopMargin(int margin) { parts_.view.SetPageTopMargin(margin); }

void LauncherOptionsLink::SetPageIndicatorOffset(int offset) {
  if (offset == CurrentSettings().PageIndicatorBottomOffset) return;
  (void)SaveSetting(setting::PageIndicatorBottomOffset, offset);
  parts_.view.FullRelayout();  // the strip takes its height off the page
}

void LauncherOptionsLink::ApplyCaptionStyle() {
  nimbril::ApplyCaptionStyle(parts_.view.Items(), CurrentSettings());
  if (parts_.search) parts_.search->ApplyCaptionStyle();
  parts_.view.Host().GetScene().InvalidateAll();
}

void LauncherOptionsLink::RefreshBackground() { parts_.launcher.RefreshBackground(); }

void LauncherOptionsLink::SetTrayIconHidden(bool hidden) { parts_.tray.SetHiddenByUser(hidden); }

void LauncherOptionsLink::FullRelayout() { parts_.view.FullRelayout(/*refresh_background=*/true); }

void LauncherOptionsLink::ApplyActivationSettings() {
  if (activation_) activation_->ApplyActivationSettings();
}

bool LauncherOptionsLink::SaveItems() {
  ItemsStore* store = parts_.view.Store();
  if (!store) return false;
  store->document().MarkModified();
  return store->SaveItemsIfModified();
}

std::wstring LauncherOptionsLink::ItemsFile() const {
  const ItemsStore* store = parts_.view.Store();
  return store ? store->items_file() : std::wstring();
}

void LauncherOptionsLink::ReloadItems() {
  LauncherGrid& grid = parts_.view.Grid();
  grid.PlaceSearchBox(false);
  parts_.view.LoadItems();
  grid.UpdatePageIndicator();
  grid.PlaceSearchBox(true);
  grid.LayoutPagesContainer();
  parts_.view.Host().GetScene().InvalidateAll();
}

raster::SharedBitmap LauncherOptionsLink::Background() const { return parts_.view.Grid().bgImg().Bitmap(); }

}  // namespace nimbril
