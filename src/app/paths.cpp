/*
 * Builds the folder and file layout by string work alone, from two base folders and the portable
 * flag, and holds the order and the test that folder creation follows.
 */
#include "app/paths.h"

#include "base/path_util.h"
#include "base/text.h"

namespace nimbril {

AppPaths ComputeDataPaths(const std::wstring& program_folder, const std::wstring& documents_folder,
                          bool portable_folder_exists) {
  AppPaths p;
  p.ProgramFolder = WithTrailingBackslash(program_folder);
  p.DocumentsFolder = WithTrailingBackslash(documents_folder);
  p.portable = portable_folder_exists;
  // Only this root differs between the modes: "D:\App" with the flag set gives "D:\App\AppData\",
  // while documents in "C:\Docs" without it give "C:\Docs\Nimbril\".
  p.DataRoot = portable_folder_exists ? p.ProgramFolder + L"AppData\\" : p.DocumentsFolder + L"Nimbril\\";
  p.ResFolder = p.ProgramFolder + L"Res\\";
  p.LangFolder = p.ProgramFolder + L"Lang\\";
  p.ThemesFolder = p.DataRoot + L"Themes\\";
  p.DataFolder = p.DataRoot + L"Data\\";
  p.BackupFolder = p.DataRoot + L"Backup\\";
  p.BackupIconsFolder = p.BackupFolder + L"Icons\\";
  p.ShortcutsFolder = p.DataRoot + L"Shortcuts\\";
  p.IconsFolder = p.ShortcutsFolder + L"Icons\\";
  p.FolderIconsFolder = p.IconsFolder + L"Folders\\";
  p.LinksFolder = p.ShortcutsFolder + L"Links\\";
  p.ItemsFile = p.ShortcutsFolder + L"items.xml";
  p.SettingsFile = p.DataRoot + L"Settings.ini";
  return p;
}

std::vector<std::wstring> FoldersToCreate(const AppPaths& p) {
  // One level at a time, so every parent comes before its children.
  return {p.DataRoot,   p.ResFolder,       p.LangFolder,  p.ThemesFolder, p.DataFolder,
          p.BackupFolder, p.ShortcutsFolder, p.IconsFolder, p.FolderIconsFolder, p.LinksFolder};
}

// The length test runs on the trimmed path: "C:\" has 3 characters and is refused, "C:\A" has 4
// and passes if it is missing.
bool ShouldCreateFolder(std::wstring_view path, bool exists) {
  // Never a drive root such as "C:\", never an empty or blank value.
  return !exists && TrimView(path).size() > 3;
}

}  // namespace nimbril
