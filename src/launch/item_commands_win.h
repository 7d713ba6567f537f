#pragma once
// The icon menu's commands on an item, run on the main thread: "Find Location",
// "Properties" and "System Menu".
#include <windows.h>

#include <string>

namespace nimbril {

class TscItemData;

// Opens the item's system place, or Explorer with its file or folder selected (a
// shortcut's target for .lnk files); switches the monitor off for "CloseMonitor".
// False when nothing was found or the start failed.
[[nodiscard]] bool FindItemLocation(const TscItemData& item);

// The shell's Properties sheet of a path.
[[nodiscard]] bool ShowPropertiesSheet(const std::wstring& target);
// The same for the item's target (a shortcut's target, a system place, the file).
[[nodiscard]] bool ShowItemProperties(const TscItemData& item);

// Whether the icon menu offers "System Menu" and "Properties" for the item.
bool ItemHasShellMenu(const TscItemData& item);

}  // namespace nimbril
