#pragma once
// Whether a backup file holds an arrangement the launcher can load, checked before
// anything is restored from it.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/xml.h"

namespace nimbril {

inline constexpr std::size_t kMaxBackupBytes = kXmlMaxBytes;

enum class BackupCheck {
  kValid,
  kUnreadable,     // could not be opened or read
  kEmpty,          // no bytes at all
  kTooLarge,       // larger than an items file may be
  kNotWellFormed,  // cut short, binary, or otherwise not XML
  kForeignRoot,    // XML, but not an items file (its root is not "shortcuts")
};

BackupCheck CheckBackupBytes(std::string_view bytes, std::size_t max_bytes = kMaxBackupBytes);

// The (untranslated) sentence telling the user why the named backup is refused;
// "%s" stands for the backup's name.
std::wstring_view BackupRefusalText(BackupCheck check);
// The text with its first "%s" replaced by the name (the name appended when there is none).
std::wstring WithBackupName(std::wstring_view text, std::wstring_view name);

}  // namespace nimbril
