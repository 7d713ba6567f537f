#pragma once
// The background tasks, named exactly as callers pass them (compared with case).
#include <cstdint>
#include <string_view>

namespace nimbril {

inline constexpr std::string_view kTaskLoadAllIconFile = "loadAllIconFile";
inline constexpr std::string_view kTaskGetFileIconToPng = "getFileIconToPng";
inline constexpr std::string_view kTaskRefreshFolderIcon = "RefreshFolderIcon";
inline constexpr std::string_view kTaskOpenShortcut = "OpenShortcut";
inline constexpr std::string_view kTaskClearRecycleBin = "ClearRecycleBin";

// A task argument read as an integer: optional sign and decimal digits with blanks
// around them; anything else, or a value out of range, gives the default.
std::int64_t ParseTaskNumber(std::wstring_view text, std::int64_t def);

}  // namespace nimbril
