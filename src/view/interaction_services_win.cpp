/*
 * Answers the pointer part's questions by passing each one on to the window, the settings, the
 * message box, the language table, the message pump, the image decoder or the icon cache, keeping
 * nothing of its own.
 */
#include "view/interaction_services_win.h"

#include "app/language.h"
#include "app/message_box.h"
#include "app/paths.h"
#include "app/settings_values.h"
#include "base/path_util.h"
#include "items/icon_cache_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/wait.h"
#include "worker/icon_tasks_win.h"

namespace nimbril {

bool LauncherInteractionServices::LauncherShowing() const { return IsWindowVisible(window_) != FALSE; }

bool LauncherInteractionServices::DeskMode() const { return CurrentSettings().IsDeskMode; }

bool LauncherInteractionServices::Confirm(const std::wstring& text) {
  return ShowMessageBox(text, kMessageConfirm) == kMessageBoxOk;
}

std::wstring LauncherInteractionServices::Translate(std::wstring_view text) {
  // The namespace has to be written out, as in Wait below: inside the class the bare name finds
  // the member first, which would then call itself without end.
  return nimbril::Translate(text);
}

void LauncherInteractionServices::Wait(std::uint32_t ms) { (void)nimbril::Wait(ms); }

raster::SharedBitmap LauncherInteractionServices::LoadCloseBoxPicture() {
  return raster::SharedBitmap::Publish(
      LoadPicture(CombinePath(Paths().ResFolder, L"Images\\closebox_22.png")));
}

void LauncherInteractionServices::RetireItemIcon(const TscItemData& item) {
  const IconTaskFolders folders = AppIconTaskFolders();
  (void)nimbril::RetireItemIcon(item, folders.folders, folders.backup_icons_folder);
}

void LauncherInteractionServices::SaveDisableIconDragMove(bool on) {
  (void)SaveSetting(setting::DisableIconDragMove, on);  // in force even if unsaved
}

}  // namespace nimbril
