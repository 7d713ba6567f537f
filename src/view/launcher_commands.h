#pragma once
// Messages and command identifiers the launcher window answers. The private messages
// come from other processes and the tray; the commands from the launcher's menus.
#include <windows.h>

namespace nimbril {

inline constexpr UINT kMsgToggleLauncher = 41056;  // 0xA060: show if hidden, hide if shown
inline constexpr UINT kMsgOpenOptions = 41057;     // 0xA061
// Posted to itself: a desk-mode window that was raised goes back under the others.
inline constexpr UINT kMsgSinkToDesk = WM_APP + 2;

// WM_COMMAND identifiers of the launcher's menu items.
enum LauncherCommand : WORD {
  kCmdDeskMode = 0x7101,
  kCmdWindowMode = 0x7102,
  kCmdFullScreen = 0x7103,
  kCmdRealTimeMode = 0x7104,
  kCmdRefreshBackground = 0x7105,
  kCmdBackgroundBlur = 0x7106,
  kCmdEditMode = 0x7107,             // EditMode1Click
  kCmdDisableIconDragMove = 0x7108,  // DisableIconDragMove1Click
  kCmdAutoArrangeIconsByUsage = 0x7120,
  kCmdBackupRestore = 0x7130,  // BackupRestore1Click
  // "Online Update"; other programs post it too, so the value never changes.
  kCmdOnlineUpdate = 0x7301,
};

}  // namespace nimbril
