#include <windows.h>

#include <algorithm>

#include "base/file_io.h"
#include "base/save_file_calls_win.h"
#include "base/save_names.h"

namespace nimbril {
namespace {

// Two saves within one tick of the clock would pick the same name.
constexpr int kMaxTemporaryNameAttempts = 16;

class SystemCalls final : public SaveFileCalls {
 public:
  UniqueFile CreateNew(const std::wstring& path) override {
    return UniqueFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  }
  bool Write(HANDLE file, const char* data, DWORD size, DWORD* written) override {
    return WriteFile(file, data, size, written, nullptr) != FALSE;
  }
  bool Flush(HANDLE file) override { return FlushFileBuffers(file) != FALSE; }
  bool Rename(const std::wstring& from, const std::wstring& to, DWORD flags) override {
    return MoveFileExW(from.c_str(), to.c_str(), flags) != FALSE;
  }
  bool Replace(const std::wstring& target, const std::wstring& replacement) override {
    return ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
  }
  bool Delete(const std::wstring& path) override { return DeleteFileW(path.c_str()) != FALSE; }
  FileState Probe(const std::wstring& path) override { return ProbeFile(path); }
};

bool NameIsTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// Creates a fresh temporary file beside the target; its name is `temp` then.
UniqueFile CreateTemporaryFile(SaveFileCalls& calls, const std::wstring& path, std::wstring& temp) {
  const DWORD process = GetCurrentProcessId();
  const ULONGLONG tick = GetTickCount64();
  for (int attempt = 0; attempt < kMaxTemporaryNameAttempts; ++attempt) {
    temp = TemporaryFileName(path, process, tick + static_cast<ULONGLONG>(attempt));
    UniqueFile file = calls.CreateNew(temp);
    if (file || !NameIsTaken(GetLastError())) return file;
  }
  return UniqueFile();
}

bool WriteAndFlush(SaveFileCalls& calls, HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    if (!calls.Write(file, bytes.data() + done, want, &wrote) || wrote == 0) return false;
    done += wrote;
  }
  return calls.Flush(file);
}

}  // namespace

SaveFileCalls& SystemSaveFileCalls() {
  static SystemCalls calls;
  return calls;
}

bool WriteFileAtomic(SaveFileCalls& calls, const std::wstring& path, std::string_view bytes, WriteMode mode) {
  std::wstring temp;
  {
    UniqueFile file = CreateTemporaryFile(calls, path, temp);
    if (!file) return false;
    if (!WriteAndFlush(calls, file.get(), bytes)) {
      file.reset();
      (void)calls.Delete(temp);
      return false;
    }
  }
  if (mode == WriteMode::kCreateNew) {
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when the file has appeared.
    if (calls.Rename(temp, path, MOVEFILE_WRITE_THROUGH)) return true;
    (void)calls.Delete(temp);
    return false;
  }
  // One rename that replaces: the target holds the old bytes or the new, never nothing.
  if (calls.Rename(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  // Where that rename is refused, ReplaceFile may still do; it is not atomic, so it
  // is only the fallback.
  const bool target_was_file = calls.Probe(path) == FileState::kPresent;
  if (target_was_file && calls.Replace(path, temp)) return true;
  switch (calls.Probe(path)) {
    case FileState::kPresent:
      // The old file is whole: the temporary copy is not needed.
      (void)calls.Delete(temp);
      return false;
    case FileState::kMissing:
      // The fallback lost the target on its way: the temporary file is the data now.
      if (calls.Rename(temp, path, MOVEFILE_WRITE_THROUGH)) return true;
      return false;
    case FileState::kUnknown:
      // Something other than a file is in the way (a folder): nothing was lost. After
      // ReplaceFile, though, the copy may be all there is.
      if (!target_was_file) (void)calls.Delete(temp);
      return false;
  }
  return false;
}

bool WriteFileAtomic(const std::wstring& path, std::string_view bytes, WriteMode mode) {
  return WriteFileAtomic(SystemSaveFileCalls(), path, bytes, mode);
}

}  // namespace nimbril
