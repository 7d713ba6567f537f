#pragma once
// Small, checked registry operations under HKEY_CURRENT_USER for the shell entries.
#include <windows.h>

#include <optional>
#include <string>

#include "base/handles_win.h"

namespace nimbril {

// Opens the key, creating missing levels; empty on failure.
UniqueRegKey CreateUserKey(const std::wstring& path);
// Opens an existing key for reading; empty when it is missing.
UniqueRegKey OpenUserKey(const std::wstring& path);
// True only when the registry says the key is not there (not when it is unreadable).
[[nodiscard]] bool UserKeyMissing(const std::wstring& path);

// A REG_SZ or REG_EXPAND_SZ value as stored (not expanded); empty when missing or of
// another type. An empty name reads the default value.
std::optional<std::wstring> ReadStringValue(HKEY key, const std::wstring& name);
[[nodiscard]] bool WriteStringValue(HKEY key, const std::wstring& name, const std::wstring& value);
// True also when the value did not exist.
bool DeleteValue(HKEY key, const std::wstring& name);
// Deletes the key with all its subkeys; true also when it did not exist.
bool DeleteUserKeyTree(const std::wstring& path);

}  // namespace nimbril
