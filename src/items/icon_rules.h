#pragma once
// Which picture an item shows: the cache's file naming and the order in which an
// item's icon file is chosen. Pure rules; the file system is asked through
// IconFileProbe so the same decisions run in the native tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

class IconFileProbe {
 public:
  virtual bool FileExists(const std::wstring& path) const = 0;
  virtual bool FolderExists(const std::wstring& path) const = 0;

 protected:
  ~IconFileProbe() = default;
};

// The folders the rules need, each ending in a backslash.
struct IconFolders {
  std::wstring icons;  // the icon cache
  std::wstring links;  // shortcut files copied in by the launcher
  std::wstring res;    // the program's read-only pictures
};

// Pictures that become a thumbnail rather than a shell icon.
bool IsThumbnailPicture(std::wstring_view path);
// The list a new item and the extraction task use: the thumbnail list plus ".tiff".
bool IsTaskPicture(std::wstring_view path);
// "http://" or "ftp://" at the start of the trimmed text, in any case.
bool IsHttpAddress(std::wstring_view path);
bool IsFtpAddress(std::wstring_view path);

std::wstring CachedIconPath(const IconFolders& folders, std::wstring_view path);  // "D"
std::wstring StockIconPath(const IconFolders& folders, std::wstring_view name);
std::wstring FallbackIconPath(const IconFolders& folders);

// What ResolveItemIcon found before any extraction.
struct IconChoice {
  enum class Kind { kUseFile, kExtract };
  Kind kind = Kind::kUseFile;
  std::wstring file;    // the picture to show, or the cache file to extract into
  std::wstring source;  // kExtract: the file to take the icon from
};

// Turns a stored path into the file to take the icon from (%VARIABLES% expanded,
// relative paths against the links folder).
using ResolveSourcePath = std::function<std::wstring(const std::wstring& path)>;

// Steps 1 to 8 of the icon order for a shortcut with the given "icon" and path.
IconChoice ChooseItemIcon(const std::wstring& icon, const std::wstring& path,
                          const IconFolders& folders, const IconFileProbe& probe,
                          const ResolveSourcePath& resolve);

struct ResolvedIcon {
  std::wstring file;                       // always a picture to show
  std::optional<std::wstring> icon_field;  // a new value for the item's `icon`
};

// The whole order: the choice, the extraction when it asks for one (extract writes
// the target or leaves it missing), and the fallback for a missing file.
using ExtractIcon = std::function<void(const std::wstring& source, const std::wstring& target)>;
ResolvedIcon ResolveIconWith(const std::wstring& icon, const std::wstring& path,
                             const IconFolders& folders, const IconFileProbe& probe,
                             const ResolveSourcePath& resolve, const ExtractIcon& extract);

// The icon of an item being added (icon passed in, path after the copy into the links
// folder).
struct NewItemIcon {
  enum class Kind {
    kShowFile,         // file is an existing choice or the fallback
    kExtractPicture,   // thumbnail task: file is the target, source the picture
    kExtractShellIcon  // shell icon now, conversion in the task: file is the target
  };
  Kind kind = Kind::kShowFile;
  std::wstring file;
  std::wstring source;  // the extraction kinds: the resolved file to take it from
};
NewItemIcon ChooseNewItemIcon(const std::wstring& icon, const std::wstring& path,
                              const IconFolders& folders, const IconFileProbe& probe,
                              const ResolveSourcePath& resolve);

// Whether a deleted shortcut's icon file is moved into the backup: not a stock icon
// (under the cache's Default\ folder, any case) and not the fallback.
bool ShouldRetireIcon(const std::wstring& icon_file, const IconFolders& folders);
// Only files inside the cache are deleted when retired: an icon the user picked from
// elsewhere is the user's own file.
bool IsInsideIconCache(const std::wstring& file, const IconFolders& folders);

}  // namespace nimbril
