/*
 * Fills the cache's Default folder with a PNG for each stock name that is missing there. The
 * system's own picture is tried first when the caller prefers it; the shipped PNG is the fallback
 * when the name has no system match or a step fails. Existing files are skipped, so a later run
 * retries just the icons that are still missing.
 */
#include "items/stock_icons_win.h"

#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <commoncontrols.h>

#include "app/paths.h"
#include "base/file_io.h"
#include "base/text.h"
#include "items/icon_extract_win.h"

namespace nimbril {
namespace {

// Passed to SHGetImageList as the interface wanted, so it has to match the IImageList pointer that
// receives the result.
constexpr IID kIidImageList = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};

struct SystemStock {
  const wchar_t* name;
  SHSTOCKICONID id;
};

// Only names the system draws the same thing for.
constexpr SystemStock kSystemStock[] = {
    {L"Computer", SIID_DESKTOPPC}, {L"RecycleBin", SIID_RECYCLER}, {L"Network", SIID_MYNETWORK},
    {L"Disk", SIID_DRIVEFIXED},    {L"Folder", SIID_FOLDER},       {L"http", SIID_WORLD},
    {L"ftp", SIID_WORLD},          {L"ie", SIID_WORLD},            {L"Browser", SIID_WORLD},
    {L"Pictures", SIID_IMAGEFILES}, {L"Music", SIID_AUDIOFILES},
};

UniqueIcon SystemStockIcon(const std::wstring& name) {
  for (const SystemStock& stock : kSystemStock) {
    if (!EqualsNoCase(stock.name, name)) continue;
    // Declared before list and so destroyed after it: the image list is released first.
    ComApartment com;
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    // Asks for the index in the system image list only, so no icon handle comes back here that
    // would need destroying. The same index then picks the picture from the jumbo list.
    if (FAILED(SHGetStockIconInfo(stock.id, SHGSI_SYSICONINDEX, &info))) return {};
    ComPtr<IImageList> list;
    if (FAILED(SHGetImageList(SHIL_JUMBO, kIidImageList, list.put_void()))) return {};
    HICON icon = nullptr;
    if (FAILED(list->GetIcon(info.iSysImageIndex, ILD_NORMAL, &icon))) return {};
    // GetIcon creates an icon that the caller must destroy; UniqueIcon takes it over.
    return UniqueIcon(icon);
  }
  return {};
}

// Written atomically because InstallStockIcons skips whatever file exists: a PNG cut short would
// otherwise stay in the cache.
bool CopyShipped(const std::wstring& from, const std::wstring& to) {
  const std::optional<std::string> bytes = ReadFileBytes(from);
  return bytes && WriteFileAtomic(to, *bytes);
}

}  // namespace

const std::vector<std::wstring>& StockIconNames() {
  static const std::vector<std::wstring> names = {
      L"http",     L"ftp",        L"Disk",       L"Folder",       L"ie",      L"Browser",
      L"Computer", L"Document",   L"CloseMonitor", L"Sleep",      L"Logout",  L"Restart",
      L"Shutdown", L"RasLink",    L"Network",    L"RecycleBin",   L"Desktop", L"Pictures",
      L"Music",    L"ControlPanel", L"Run",      L"ShowDesktop"};
  return names;
}

int InstallStockIcons(const std::wstring& shipped_folder, const std::wstring& cache_default_folder,
                      bool prefer_system) {
  if (cache_default_folder.empty()) return 0;
  // Creates the last folder level only, so the parent must exist. A failure is not reported here;
  // the writes below then fail and are not counted.
  if (!FolderExists(cache_default_folder)) CreateDirectoryW(cache_default_folder.c_str(), nullptr);
  int added = 0;
  for (const std::wstring& name : StockIconNames()) {
    const std::wstring target = cache_default_folder + name + L".png";
    if (FileExists(target)) continue;
    bool done = false;
    if (prefer_system) {
      const UniqueIcon icon = SystemStockIcon(name);
      done = icon && IconToPng(icon.get(), target, ShellIconSize::kJumbo);
    }
    if (!done) done = CopyShipped(shipped_folder + name + L".png", target);
    if (done) ++added;
  }
  return added;
}

int InstallStockIcons() {
  const AppPaths& paths = Paths();
  // Tested before "Default\\" is appended: with an empty IconsFolder the joined path would be a
  // relative "Default\", which gets past the empty check of the other overload.
  if (paths.IconsFolder.empty()) return 0;
  return InstallStockIcons(paths.ResFolder + L"Images\\Default\\", paths.IconsFolder + L"Default\\",
                           /*prefer_system=*/true);
}

}  // namespace nimbril
