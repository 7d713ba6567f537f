/*
 * Decides which picture file stands for an item, or that one must first be extracted.
 * ChooseItemIcon and ChooseNewItemIcon walk an ordered list of candidates, and the first match
 * wins; they ask the disk through the probe and write nothing themselves. ResolveIconWith acts on
 * the first one's choice by running the extraction and putting the fallback picture in place of a
 * missing file.
 */
#include "items/icon_rules.h"

#include <array>

#include "base/path_util.h"
#include "base/text.h"
#include "items/item_data.h"

namespace nimbril {
namespace {

constexpr std::array<std::wstring_view, 5> kThumbnailExtensions = {L".jpg", L".jpeg", L".png",
                                                                   L".bmp", L".gif"};

// The size test comes first because the subtraction would wrap around for a path shorter than ext.
bool HasExtension(std::wstring_view path, std::wstring_view ext) {
  return path.size() >= ext.size() && EqualsNoCase(path.substr(path.size() - ext.size()), ext);
}

// The path counts as present as given, below the links folder, or in its resolved form.
bool ExistsAnywhere(const std::wstring& path, const std::wstring& resolved,
                    const IconFolders& folders, const IconFileProbe& probe) {
  return probe.FileExists(path) || probe.FolderExists(path) ||
         probe.FileExists(folders.links + path) || probe.FileExists(resolved) ||
         probe.FolderExists(resolved);
}

}  // namespace

bool IsThumbnailPicture(std::wstring_view path) {
  for (std::wstring_view ext : kThumbnailExtensions) {
    if (HasExtension(path, ext)) return true;
  }
  return false;
}

// Accepts .tiff on top of the thumbnail types, so ChooseNewItemIcon treats such a file as a
// picture while IsThumbnailPicture does not.
bool IsTaskPicture(std::wstring_view path) {
  return IsThumbnailPicture(path) || HasExtension(path, L".tiff");
}

bool IsHttpAddress(std::wstring_view path) { return StartsWithNoCase(TrimView(path), L"http://"); }
bool IsFtpAddress(std::wstring_view path) { return StartsWithNoCase(TrimView(path), L"ftp://"); }

// Folder strings are joined without adding a separator, so folders.icons must already end with
// one.
std::wstring CachedIconPath(const IconFolders& folders, std::wstring_view path) {
  return folders.icons + DefaultIconName(path);
}

std::wstring StockIconPath(const IconFolders& folders, std::wstring_view name) {
  return folders.icons + L"Default\\" + std::wstring(name) + L".png";
}

std::wstring FallbackIconPath(const IconFolders& folders) {
  return folders.res + L"Images\\defaultIcon.png";
}

// The item's own icon is tried as a full path and then as a name in the icon folder, before
// anything derived from path. Extraction comes last, when no ready picture applies and the source
// exists.
IconChoice ChooseItemIcon(const std::wstring& icon, const std::wstring& path,
                          const IconFolders& folders, const IconFileProbe& probe,
                          const ResolveSourcePath& resolve) {
  using Kind = IconChoice::Kind;
  if (!icon.empty()) {
    if (probe.FileExists(icon)) return {Kind::kUseFile, icon, {}};
    if (probe.FileExists(folders.icons + icon)) return {Kind::kUseFile, folders.icons + icon, {}};
  }
  const std::wstring cached = CachedIconPath(folders, path);
  if (probe.FileExists(cached)) return {Kind::kUseFile, cached, {}};
  const std::wstring named_stock = StockIconPath(folders, path);
  if (!path.empty() && probe.FileExists(named_stock)) return {Kind::kUseFile, named_stock, {}};
  if (probe.FolderExists(path)) {
    if (IsDriveRootPath(path)) return {Kind::kUseFile, StockIconPath(folders, L"Disk"), {}};
    return {Kind::kUseFile, StockIconPath(folders, L"Folder"), {}};
  }
  if (IsHttpAddress(path)) return {Kind::kUseFile, StockIconPath(folders, L"http"), {}};
  if (IsFtpAddress(path)) return {Kind::kUseFile, StockIconPath(folders, L"ftp"), {}};

  const std::wstring source = resolve ? resolve(path) : path;
  if (path.empty() || !ExistsAnywhere(path, source, folders, probe)) {
    // This file need not exist; ResolveIconWith probes the choice again and falls back.
    return {Kind::kUseFile, named_stock, {}};
  }
  // The cache name comes from the unresolved path, so the next lookup finds the file without
  // resolving anything.
  return {Kind::kExtract, cached, source};
}

ResolvedIcon ResolveIconWith(const std::wstring& icon, const std::wstring& path,
                             const IconFolders& folders, const IconFileProbe& probe,
                             const ResolveSourcePath& resolve, const ExtractIcon& extract) {
  IconChoice choice = ChooseItemIcon(icon, path, folders, probe, resolve);
  ResolvedIcon result;
  if (choice.kind == IconChoice::Kind::kExtract) {
    if (extract) extract(choice.source, choice.file);
    // The file on disk decides whether extraction worked, not a result from extract. The name is
    // taken here because choice.file may be moved from below.
    if (probe.FileExists(choice.file)) {
      result.icon_field = std::wstring(ItemFileName(choice.file));
    }
  }
  result.file = probe.FileExists(choice.file) ? std::move(choice.file) : FallbackIconPath(folders);
  return result;
}

// Unlike ChooseItemIcon, a non-empty icon settles the matter at once: it is looked up only in the
// icon folder, and a missing file means the fallback picture. The two extract kinds tell the
// caller how to fill the cached file.
NewItemIcon ChooseNewItemIcon(const std::wstring& icon, const std::wstring& path,
                              const IconFolders& folders, const IconFileProbe& probe,
                              const ResolveSourcePath& resolve) {
  using Kind = NewItemIcon::Kind;
  auto show = [&](std::wstring file) {
    if (!probe.FileExists(file)) file = FallbackIconPath(folders);
    return NewItemIcon{Kind::kShowFile, std::move(file), {}};
  };
  if (!icon.empty()) return show(folders.icons + icon);
  const std::wstring cached = CachedIconPath(folders, path);
  if (probe.FileExists(cached)) return show(cached);
  if (IsHttpAddress(path)) return show(StockIconPath(folders, L"http"));
  if (IsFtpAddress(path)) return show(StockIconPath(folders, L"ftp"));
  if (!path.empty()) {
    const std::wstring named_stock = StockIconPath(folders, path);
    if (probe.FileExists(named_stock)) return show(named_stock);
    const std::wstring default_stock = StockIconPath(folders, DefaultIconBaseName(path));
    if (probe.FileExists(default_stock)) return show(default_stock);
  }
  if (probe.FolderExists(path)) {
    return show(StockIconPath(folders, IsDriveRootPath(path) ? L"Disk" : L"Folder"));
  }

  const std::wstring source = resolve ? resolve(path) : path;
  if (path.empty() || !ExistsAnywhere(path, source, folders, probe)) {
    return {Kind::kShowFile, FallbackIconPath(folders), {}};
  }
  // This may still be a path that is no file, for instance when only a folder or a link matched,
  // hence the second probe below.
  const std::wstring& existing = probe.FileExists(source) ? source : path;
  if (IsTaskPicture(existing) && probe.FileExists(existing)) {
    return {Kind::kExtractPicture, cached, existing};
  }
  // A resolved folder is passed on as source, since existing would hold the unresolved path in
  // that case.
  return {Kind::kExtractShellIcon, cached, probe.FolderExists(source) ? source : existing};
}

// Stock pictures and the fallback are kept because many items share them. A true result does not
// say that the file lies in the cache; IsInsideIconCache tests that.
bool ShouldRetireIcon(const std::wstring& icon_file, const IconFolders& folders) {
  if (icon_file.empty()) return false;
  if (StartsWithNoCase(icon_file, folders.icons + L"Default\\")) return false;
  return !EqualsNoCase(icon_file, FallbackIconPath(folders));
}

bool IsInsideIconCache(const std::wstring& file, const IconFolders& folders) {
  // An empty folder string would be a prefix of every path, and the strict size test excludes the
  // folder itself.
  return !folders.icons.empty() && file.size() > folders.icons.size() &&
         StartsWithNoCase(file, folders.icons);
}

}  // namespace nimbril
