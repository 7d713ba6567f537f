#pragma once
// File access for the Windows side. The portable core never touches files: it gets
// and returns bytes, and these functions move the bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

// Reads a whole file; nullopt when it cannot be opened or is larger than max_bytes.
std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                         std::size_t max_bytes = 64u << 20);

// Writes the bytes to a temporary file in the same folder, flushes it and swaps it
// in, so the old file stays whole when anything fails. Returns false on failure.
[[nodiscard]] bool WriteFileAtomic(const std::wstring& path, std::string_view bytes);

}  // namespace nimbril
