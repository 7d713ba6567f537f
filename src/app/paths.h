#pragma once
// The program's folders and files, computed once at start. Every folder value ends
// with a backslash.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

struct AppPaths {
  // User folders.
  std::wstring TempFolder;
  std::wstring DocumentsFolder;
  std::wstring PicturesFolder;
  std::wstring MusicFolder;
  std::wstring DesktopFolder;
  std::wstring SystemDriveRoot;
  // Program tree (read-mostly resources).
  std::wstring ProgramFolder;
  std::wstring ResFolder;
  std::wstring LangFolder;
  // Data tree.
  std::wstring DataRoot;
  std::wstring ThemesFolder;
  std::wstring DataFolder;
  std::wstring BackupFolder;
  std::wstring BackupIconsFolder;
  std::wstring ShortcutsFolder;
  std::wstring IconsFolder;
  std::wstring FolderIconsFolder;
  std::wstring LinksFolder;
  std::wstring ItemsFile;
  std::wstring SettingsFile;
  bool portable = false;
};

// The process-wide values; empty strings until InitDataFolders has run.
const AppPaths& Paths();

// Fills the data-tree values from the program folder and the user's folders, and the
// portable decision (ProgramFolder + "AppData\" exists). Pure: creates nothing.
AppPaths ComputeDataPaths(const std::wstring& program_folder, const std::wstring& documents_folder,
                          bool portable_folder_exists);

// The data folders in the order they are created.
std::vector<std::wstring> FoldersToCreate(const AppPaths& paths);
// The rule of EnsureFolder: create only a missing folder whose trimmed path is
// longer than a drive root.
bool ShouldCreateFolder(std::wstring_view path, bool exists);

// Creates one folder level when ShouldCreateFolder says so; failures are ignored.
void EnsureFolder(const std::wstring& path);
// The value of a variable of the process environment, or nothing when it is not set.
std::optional<std::wstring> EnvironmentValue(std::wstring_view name);
// ExpandEnvVarsWith over the process environment.
std::wstring ExpandEnvVars(const std::wstring& path);
// ExpandEnvVars, then CombinePath with base, or ProgramFolder when base is empty.
std::wstring ResolveItemPath(const std::wstring& path, const std::wstring& base);

// Looks up the user folders, computes every path and creates the folders, in order.
// Called once at start, before anything reads a setting.
void InitDataFolders();

}  // namespace nimbril
