#pragma once
// The launcher's side of the item settings dialog: the item's picture, a folder's
// composed picture and the caption, in the launcher's scene.
#include "dialogs/item_settings_opener_win.h"

namespace nimbril {
class LauncherView;
}

namespace nimbril::dialogs {

class LauncherItemSettingsView final : public ItemSettingsView {
 public:
  explicit LauncherItemSettingsView(LauncherView& view) : view_(view) {}

  void ShowItemIcon(const TscItemData& item, const std::wstring& file) override;
  void RefreshFolderIcon(const TscItemData& folder) override;
  void ShowCaption(const TscItemData& item) override;

 private:
  LauncherView& view_;
};

}  // namespace nimbril::dialogs
