/*
 * Carries out on disk what the planned steps ask for and hands back the name or path that
 * resulted. RunIconStep takes an IconStep planned elsewhere, copies or extracts, and mirrors only
 * a result that was really made. A folder's picture waits under its pending name until
 * CommitFolderPicture renames it into place.
 */
#include "dialogs/shortcut_dialog_files_win.h"

#include <windows.h>

#include "app/paths.h"
#include "base/file_io.h"
#include "base/path_util.h"
#include "items/icon_cache_win.h"
#include "items/icon_extract_win.h"
#include "items/items_files_win.h"

namespace nimbril::dialogs {

ShortcutDialogFolders AppShortcutDialogFolders() {
  const AppPaths& paths = Paths();
  return {paths.IconsFolder, paths.FolderIconsFolder, paths.LinksFolder, paths.BackupIconsFolder};
}

std::wstring PathTextFor(const std::wstring& file, const std::wstring& links_folder) {
  if (!IsLinkFile(file) || links_folder.empty()) return file;
  const std::optional<std::wstring> name = CopyLinkIntoFolder(file, links_folder, std::wstring(FileNamePart(file)));
  return name ? *name : file;
}

std::optional<std::wstring> RunIconStep(const IconStep& step, const std::wstring& backup_icons_folder) {
  std::optional<std::wstring> result;
  switch (step.kind) {
    case IconStep::Kind::kUse:
      return step.target;
    case IconStep::Kind::kCopy: {
      const std::wstring_view name = FileNamePart(step.target);
      // The folder keeps its trailing backslash: C:\Icons\a.png less the five characters of a.png
      // leaves C:\Icons\, so the copied name can be appended directly.
      const std::wstring folder = step.target.substr(0, step.target.size() - name.size());
      if (step.free_name) {
        if (std::optional<std::wstring> copied = CopyFileUnderFreeName(step.source, folder, std::wstring(name))) {
          result = folder + *copied;
        }
      } else if (const std::optional<std::string> bytes = ReadFileBytes(step.source)) {
        if (WriteFileAtomic(step.target, *bytes)) result = step.target;
      }
      break;
    }
    case IconStep::Kind::kExtract:
      if (ExtractIconToPng(step.source, step.target)) result = step.target;
      break;
  }
  // kUse has returned already, so its mirror flag has no effect.
  if (result && step.mirror) (void)CopyIconToBackup(*result, backup_icons_folder);  // the mirror is optional
  return result;
}

std::wstring PendingFolderPicture(const std::wstring& folder_picture) { return folder_picture + L".pending"; }

bool CommitFolderPicture(const std::wstring& pending, const std::wstring& folder_picture) {
  // Without MOVEFILE_COPY_ALLOWED the move fails across volumes; the pending name lies beside the
  // picture, which keeps both on one.
  return MoveFileExW(pending.c_str(), folder_picture.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         FALSE;
}

}  // namespace nimbril::dialogs
