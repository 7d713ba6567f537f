#pragma once
// The few file system calls a save makes, behind one small interface, so that tests
// can fail any of them at will and check that no failure costs the user a file.
#include <windows.h>

#include <string>

#include "base/file_io.h"
#include "base/handles_win.h"

namespace nimbril {

class SaveFileCalls {
 public:
  virtual ~SaveFileCalls() = default;
  // CreateFileW for writing with CREATE_NEW and no sharing.
  virtual UniqueFile CreateNew(const std::wstring& path) = 0;
  virtual bool Write(HANDLE file, const char* data, DWORD size, DWORD* written) = 0;
  virtual bool Flush(HANDLE file) = 0;
  // MoveFileExW with the given flags.
  virtual bool Rename(const std::wstring& from, const std::wstring& to, DWORD flags) = 0;
  // ReplaceFileW without a backup name.
  virtual bool Replace(const std::wstring& target, const std::wstring& replacement) = 0;
  virtual bool Delete(const std::wstring& path) = 0;
  virtual FileState Probe(const std::wstring& path) = 0;
};

// The real calls.
SaveFileCalls& SystemSaveFileCalls();

[[nodiscard]] bool WriteFileAtomic(SaveFileCalls& calls, const std::wstring& path, std::string_view bytes,
                                   WriteMode mode);

}  // namespace nimbril
