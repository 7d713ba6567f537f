#pragma once
// record_start.exe copied into a folder of the test's choosing, and what it wrote
// down when it was started.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace nimbril::testing {

struct StartRecord {
  long long started_qpc = 0;  // QueryPerformanceCounter when the recorder began
  std::wstring cmdline;
  std::wstring cwd;
  std::vector<std::wstring> args;  // without the program
};

class Recorder {
 public:
  // Copies the recorder into `folder` (created when missing) as `name`.
  Recorder(const std::wstring& folder, const std::wstring& name = L"record_start.exe");
  bool ok() const { return ok_; }
  const std::wstring& path() const { return path_; }
  // Waits for the record of a start; none when it did not come in time.
  std::optional<StartRecord> WaitForRecord(DWORD timeout_ms = 20000) const;
  // True when no record came within the time (a start that must not happen).
  bool StaysSilent(DWORD ms = 1500) const;
  void Forget() const;

 private:
  std::wstring path_;
  bool ok_ = false;
};

}  // namespace nimbril::testing
