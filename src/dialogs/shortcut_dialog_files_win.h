#pragma once
// The item settings dialog's work on disk: shortcut files copied into the links
// folder, icons copied or extracted into the cache and mirrored into the backup,
// and a folder's chosen picture kept aside until OK.
#include <optional>
#include <string>

#include "dialogs/shortcut_dialog_rules.h"

namespace nimbril::dialogs {

// The folders the dialog writes into, each ending in a backslash.
struct ShortcutDialogFolders {
  std::wstring icons;
  std::wstring folder_icons;
  std::wstring links;
  std::wstring backup_icons;
};
ShortcutDialogFolders AppShortcutDialogFolders();

// The path text for a chosen or dropped file: a shortcut file is copied into the
// links folder (never over another item's link) and named by its bare name there;
// anything else, or a failed copy, stays the file itself.
std::wstring PathTextFor(const std::wstring& file, const std::wstring& links_folder);

// Carries the step out: the icon file to show, or nullopt when copying or
// extracting failed (the preview then stays as it was).
std::optional<std::wstring> RunIconStep(const IconStep& step, const std::wstring& backup_icons_folder);

// Where a folder's newly chosen picture waits for OK, beside its picture.
std::wstring PendingFolderPicture(const std::wstring& folder_picture);
// OK: the waiting picture replaces the folder's picture in one rename.
bool CommitFolderPicture(const std::wstring& pending, const std::wstring& folder_picture);

}  // namespace nimbril::dialogs
