/*
 * Looks at what a path holds and reads whole files through Win32. The checks ask only for
 * attributes and open nothing, so their answer can be out of date by the time the file is read;
 * ReadFileBytes reports its own failures through nullopt.
 */
#include "base/file_io.h"

#include <windows.h>

#include <algorithm>

#include "base/handles_win.h"

namespace nimbril {

bool FileExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

FileState ProbeFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileState::kMissing
                                                                          : FileState::kUnknown;
  }
  return (a & FILE_ATTRIBUTE_DIRECTORY) ? FileState::kUnknown : FileState::kPresent;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path, std::size_t max_bytes) {
  // Full sharing lets other programs keep the file open, write it or rename it during the read.
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > max_bytes) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    // Pieces of at most 1 << 24 bytes (16 MiB) keep the count within a DWORD, whatever max_bytes
    // allows.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) return std::nullopt;
    // The end came before the measured size, for instance because the file shrank; the resize
    // below drops the unfilled tail.
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace nimbril
