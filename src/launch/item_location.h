#pragma once
// The item commands of the icon menu, decided without touching the system: where
// "Find Location" leads, what "Properties" and "System Menu" act on, and which items
// offer those two.
#include <string>
#include <string_view>

#include "launch/start_plan.h"

namespace nimbril {

// "Find Location": the system place opened, Explorer with the target selected, the
// monitor switched off, or nothing when no existing file or folder is found.
StartPlan PlanFindLocation(const StartFields& fields, const MachineFacts& facts);

// What the Properties and System Menu commands act on: a stored shortcut's target,
// the location of a system item, or the resolved path.
std::wstring ItemCommandTarget(std::wstring_view path, const MachineFacts& facts);

// Items that show "System Menu" and "Properties": neither folders nor the browser
// or monitor items.
bool ItemHasShellMenu(bool is_folder, std::wstring_view path);

// Special folders whose own context menu the System Menu shows.
enum class SpecialMenuFolder { kNone, kDrives, kRecycleBin, kPersonal, kControls, kNetwork, kDesktop };
SpecialMenuFolder SpecialMenuFolderOf(std::wstring_view target);

// A path as Explorer's "/select," expects it: quoted, without a trailing backslash
// (which would escape the closing quote) unless it is a drive root.
std::wstring ExplorerSelectParameter(std::wstring_view path);

}  // namespace nimbril
