#pragma once
// File access for the Windows side. The portable core never touches files: it gets
// and returns bytes, and these functions move the bytes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

// What a look at a path found. Only "not found" counts as missing: a folder that
// cannot be reached right now (a network or redirected Documents at logon) or a
// denied look says nothing about the file.
enum class FileState {
  kPresent,  // a file
  kMissing,  // the file or one of its folders does not exist
  kUnknown,  // anything else: unreachable, denied, a folder in the file's place
};
[[nodiscard]] FileState ProbeFile(const std::wstring& path);

// Reads a whole file; nullopt when it cannot be opened or is larger than max_bytes.
std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                         std::size_t max_bytes = 64u << 20);

enum class WriteMode {
  kReplace,    // the new bytes replace the file, or make it
  kCreateNew,  // only makes the file: fails, changing nothing, when it is there
};

// Writes the bytes to a temporary file beside the target, flushes it to the disk and
// swaps it in with one rename, so that the target always holds either the old bytes
// or the new ones. Returns false on failure; the old file is then still there, or,
// when a fallback failed after it had gone, the temporary file holds the new bytes
// and RecoverInterruptedSave takes it at the next start.
[[nodiscard]] bool WriteFileAtomic(const std::wstring& path, std::string_view bytes,
                                   WriteMode mode = WriteMode::kReplace);

// At start, before a file is read: when the file is missing but an interrupted save
// left a temporary copy that is_complete accepts, the newest such copy becomes the
// file. Then the program's own temporary copies of the file that no running process
// is writing are removed. Files of other names are never touched.
void RecoverInterruptedSave(const std::wstring& path,
                            const std::function<bool(std::string_view bytes)>& is_complete,
                            std::size_t max_bytes = 64u << 20);

// Moves the file to "<file>.unreadable-<local date and time>[-N]" beside it, never
// over another file; when it cannot be renamed (held open), copies it there. The
// new path, or empty when no copy could be made.
[[nodiscard]] std::wstring KeepFileAside(const std::wstring& path);

}  // namespace nimbril
