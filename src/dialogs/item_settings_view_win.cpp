/*
 * Carries out what the item settings dialog asks for in the launcher's own scene. Pictures go
 * through the view's icon object and captions straight to the item's text node; where either is
 * absent, the call leaves the screen as it is.
 */
#include "dialogs/item_settings_view_win.h"

#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "view/item_scene.h"
#include "view/launcher_view_win.h"

namespace nimbril::dialogs {

void LauncherItemSettingsView::ShowItemIcon(const TscItemData& item, const std::wstring& file) {
  if (LauncherIcons* icons = view_.Icons()) (void)icons->ApplyNewItemIcon(item, {NewItemIcon::Kind::kShowFile, file, {}});
}

void LauncherItemSettingsView::RefreshFolderIcon(const TscItemData& folder) {
  if (LauncherIcons* icons = view_.Icons()) (void)icons->RefreshFolderIcon(folder);
}

void LauncherItemSettingsView::ShowCaption(const TscItemData& item) {
  ItemScene* objects = SceneOf(item);
  if (!objects || !objects->CaptionText) return;
  scene::UpdateScope update(view_.Host().GetScene());
  objects->CaptionText->SetText(item.text);
}

}  // namespace nimbril::dialogs
