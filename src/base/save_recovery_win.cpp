/*
 * Cleans up after a save that was cut short, and moves an unreadable file out of the way. Recovery
 * gathers the temporary copies beside a path, newest first, puts the first one the caller accepts
 * in place when the target is missing, and deletes the rest. Copies of other running processes are
 * left out of the list, whereas those carrying this process's own id are included, so recovery
 * must not overlap a save of the same path here.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/file_io.h"
#include "base/handles_win.h"
#include "base/save_names.h"

namespace nimbril {
namespace {

constexpr int kMaxAsideAttempts = 1000;

struct TemporaryCopy {
  std::wstring path;
  TemporaryNameParts parts;
  ULONGLONG written = 0;  // last write time
};

bool NameIsTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

ULONGLONG ToTicks(const FILETIME& t) {
  return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// A save of another process may be under way (the old process of a restart, say);
// its file is not ours to take or remove.
bool BeingWrittenByAnotherProcess(DWORD process_id) {
  if (process_id == GetCurrentProcessId()) return false;
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  // Access denied still proves that a process with this id exists, so its copy is left alone;
  // other errors count as gone.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  return GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

std::vector<TemporaryCopy> StaleTemporaryCopies(const std::wstring& path) {
  std::vector<TemporaryCopy> copies;
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
  const std::wstring name = path.substr(folder.size());
  if (name.empty()) return copies;
  WIN32_FIND_DATAW found{};
  // The wildcard only narrows the search; ParseTemporaryFileName decides, since the pattern alone
  // would also let "a.xml.old.tmp" through.
  UniqueFind find(FindFirstFileW((path + L".*.tmp").c_str(), &found));
  if (!find) return copies;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const auto parts = ParseTemporaryFileName(name, found.cFileName);
    if (!parts || BeingWrittenByAnotherProcess(parts->process_id)) continue;
    copies.push_back({folder + found.cFileName, *parts, ToTicks(found.ftLastWriteTime)});
  } while (FindNextFileW(find.get(), &found));
  std::sort(copies.begin(), copies.end(), [](const TemporaryCopy& a, const TemporaryCopy& b) {
    // Newest write first; the tick in the name breaks ties between equal write times.
    if (a.written != b.written) return a.written > b.written;
    return a.parts.tick > b.parts.tick;
  });
  return copies;
}

}  // namespace

void RecoverInterruptedSave(const std::wstring& path,
                            const std::function<bool(std::string_view bytes)>& is_complete,
                            std::size_t max_bytes) {
  const FileState state = ProbeFile(path);
  if (state == FileState::kUnknown) return;  // nothing can be decided about an unreachable folder
  std::vector<TemporaryCopy> copies = StaleTemporaryCopies(path);
  if (state == FileState::kMissing) {
    for (auto it = copies.begin(); it != copies.end(); ++it) {
      const std::optional<std::string> bytes = ReadFileBytes(it->path, max_bytes);
      if (!bytes || !is_complete || !is_complete(*bytes)) continue;
      // Never over a file that appeared meanwhile.
      if (MoveFileExW(it->path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Erasing invalidates the iterator, so the loop must end here; the entry's old name no
        // longer exists on disk.
        copies.erase(it);
        break;
      }
    }
  }
  for (const TemporaryCopy& copy : copies) DeleteFileW(copy.path.c_str());
}

// Returns the new name, or an empty string when neither renaming nor copying worked. After a copy
// the original still stands at path. Both loops try the next number only when a name was taken;
// any other error ends them at once.
std::wstring KeepFileAside(const std::wstring& path) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const LocalTimeParts stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  // Without MOVEFILE_REPLACE_EXISTING a rename never lands on an earlier copy.
  for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
    const std::wstring aside = UnreadableFileName(path, stamp, attempt);
    if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
    if (!NameIsTaken(GetLastError())) break;
  }
  // Held open by someone else: a copy keeps the content just as safe.
  for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
    const std::wstring aside = UnreadableFileName(path, stamp, attempt);
    if (CopyFileW(path.c_str(), aside.c_str(), TRUE)) return aside;
    if (!NameIsTaken(GetLastError())) break;
  }
  return L"";
}

}  // namespace nimbril
