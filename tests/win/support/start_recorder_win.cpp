/*
 * Puts a copy of the recorder program where a test wants it and reads the text file that tells of
 * its start. That file is the copy's path plus ".txt", and its existence alone counts as a start.
 * Call Forget() between two starts, or the old record answers for the new one.
 */
#include "support/start_recorder_win.h"

#include <chrono>
#include <cwchar>
#include <sstream>

#include "base/file_io.h"
#include "base/text.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// Lines split at their first '=', so a value may contain more of them. Without an argc line the
// record counts as unfinished and is dropped whole.
std::optional<StartRecord> ParseRecord(const std::string& bytes) {
  StartRecord record;
  std::wistringstream lines(Utf8ToWide(bytes));
  std::wstring line;
  bool complete = false;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring name = line.substr(0, eq);
    const std::wstring value = line.substr(eq + 1);
    if (name == L"started") record.started_qpc = std::wcstoll(value.c_str(), nullptr, 10);
    if (name == L"cmdline") record.cmdline = value;
    if (name == L"cwd") record.cwd = value;
    if (name == L"argc") complete = true;
    // "argc" begins with "arg" too and must not become an argument.
    if (name.rfind(L"arg", 0) == 0 && name != L"argc") record.args.push_back(value);
  }
  if (!complete) return std::nullopt;
  return record;
}

}  // namespace

Recorder::Recorder(const std::wstring& folder, const std::wstring& name) {
  CreateDirectoryW(folder.c_str(), nullptr);
  // The name is appended as it is, so the folder needs its trailing backslash.
  path_ = folder + name;
  ok_ = CopyFileW((ThisProgramFolder() + L"record_start.exe").c_str(), path_.c_str(), FALSE) != FALSE;
}

std::optional<StartRecord> Recorder::WaitForRecord(DWORD timeout_ms) const {
  const std::wstring record_file = path_ + L".txt";
  if (!PumpUntil([&] { return FileExists(record_file); }, std::chrono::milliseconds(timeout_ms))) {
    return std::nullopt;
  }
  return ParseRecord(ReadBytes(record_file));
}

bool Recorder::StaysSilent(DWORD ms) const {
  PumpFor(std::chrono::milliseconds(ms));
  return !FileExists(path_ + L".txt");
}

void Recorder::Forget() const { DeleteFileW((path_ + L".txt").c_str()); }

}  // namespace nimbril::testing
