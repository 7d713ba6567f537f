#pragma once
// What the folder panel needs of the launcher window and the system, done for real:
// the window's visibility, the message pump, the language table, the panel picture
// from the resource folder, folder identities, the worker and the folder icon cache.
#include <windows.h>

#include "view/folder_services.h"

namespace nimbril {

class LauncherIcons;

class LauncherFolderServices final : public FolderServices {
 public:
  // icons may be null (no worker could be made): folder pictures then stay as they are.
  LauncherFolderServices(HWND window, LauncherIcons* icons) : window_(window), icons_(icons) {}

  bool LauncherShowing() const override;
  void Wait(std::uint32_t ms) override;
  std::wstring Translate(std::wstring_view text) override;
  raster::SharedBitmap LoadPanelPicture() override;
  std::wstring NewFolderGuid() override;
  void RefreshFolderIcon(const TscItemData& folder) override;
  void DeleteFolderIcon(const std::wstring& folder_guid) override;

 private:
  HWND window_;
  LauncherIcons* icons_;
};

}  // namespace nimbril
