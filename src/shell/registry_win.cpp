/*
 * Wraps the registry calls so that callers get an empty result or false in place of an error code.
 * Keys are opened relative to HKEY_CURRENT_USER and come back in an owning handle; the value
 * functions then work on a key the caller holds open. Writing or deleting a value needs a key from
 * CreateUserKey, because OpenUserKey asks for read access alone.
 */
#include "shell/registry_win.h"

#include <vector>

namespace nimbril {

UniqueRegKey CreateUserKey(const std::wstring& path) {
  UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
    key.reset();
  }
  return key;
}

UniqueRegKey OpenUserKey(const std::wstring& path) {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
    key.reset();
  }
  return key;
}

bool UserKeyMissing(const std::wstring& path) {
  UniqueRegKey key;
  // Another error, such as denied access, gives false, so a caller does not mistake an unreadable
  // key for an absent one.
  return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.put()) == ERROR_FILE_NOT_FOUND;
}

std::optional<std::wstring> ReadStringValue(HKEY key, const std::wstring& name) {
  // The size can change between the two calls; retry a few times if it grows.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // One spare element leaves room for slight growth and avoids an empty buffer when the value
    // has no bytes. A stored "abc" with its terminator has 8 bytes, so the buffer gets 8 / 2 + 1 =
    // 5 elements.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(buffer.data()), &got);
    // The value grew between the calls, so the next round asks for its size again. After four such
    // rounds the value counts as unreadable.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return std::nullopt;
    }
    // Stored strings need not end with a terminator; stop at the first one if they do.
    std::wstring value(buffer.data(), got / sizeof(wchar_t));
    if (const auto end = value.find(L'\0'); end != std::wstring::npos) value.resize(end);
    return value;
  }
  return std::nullopt;
}

bool WriteStringValue(HKEY key, const std::wstring& name, const std::wstring& value) {
  // The size is in bytes and includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}

bool DeleteValue(HKEY key, const std::wstring& name) {
  const LSTATUS status = RegDeleteValueW(key, name.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool DeleteUserKeyTree(const std::wstring& path) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace nimbril
