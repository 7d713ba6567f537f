#pragma once
// The shell's own context menu of a path ("System Menu"), shown at a screen point
// and owned by a window of the calling thread.
#include <windows.h>

#include <string>

namespace nimbril {

class TscItemData;

enum class ShellMenuResult {
  kNoMenu,     // the shell has no menu for the target (or the item offers none)
  kDismissed,  // shown and closed without a choice
  kInvoked,    // the chosen command was carried out
  kFailed,     // a command was chosen but the shell could not carry it out
};

// Special places (the CLSID texts of My Computer, Recycle Bin, My Documents,
// Control Panel, Network, or "desktop") show the menu of that special folder; any
// other path the menu its parent folder gives for it.
[[nodiscard]] ShellMenuResult ShowShellContextMenu(const std::wstring& target, POINT screen_point, HWND owner);

// The menu of the item's target (a shortcut's target, a system place, the file).
[[nodiscard]] ShellMenuResult ShowItemShellMenu(const TscItemData& item, POINT screen_point, HWND owner);

}  // namespace nimbril
