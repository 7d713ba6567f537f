#pragma once
// Taking icons from the system and writing them into the icon cache as PNG.
#include <windows.h>

#include <string>

#include "base/handles_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril {

enum class ShellIconSize { kJumbo, kExtraLarge };  // 256 and 48 pixels

// The size class of this system: jumbo from version 6 on.
ShellIconSize PreferredShellIconSize();

// The icon the shell shows for a file, folder or drive: a program's own first
// icon (nearest the size class, at its own size), else the picture from the
// system image list of the size class. Null when there is none.
UniqueIcon GetShellIcon(const std::wstring& path, ShellIconSize size);

// The first icon of a program file, from its own resources: the image nearest to
// size_px, at that image's own size. Null when the file has no icon.
UniqueIcon ProgramIconFromResources(const std::wstring& path, int size_px);

// The picture the cache stores for an icon (see MakeIconCanvas); empty on failure.
raster::Bitmap IconToBitmap(HICON icon, ShellIconSize size);

// The writers of the cache. Each returns whether the target was written; on
// failure an older target is left as it was.
bool IconToPng(HICON icon, const std::wstring& target, ShellIconSize size);
bool ImageFileToPng(const std::wstring& source, const std::wstring& target);
// A picture (jpg, jpeg, png, bmp, gif) becomes a thumbnail, anything else its
// shell icon.
bool ExtractIconToPng(const std::wstring& source, const std::wstring& target);

}  // namespace nimbril
