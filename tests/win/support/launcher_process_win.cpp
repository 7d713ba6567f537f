/*
 * Makes a portable copy of the launcher in a temporary folder and runs processes from it. One
 * process handle carries a process's state: running() polls it, and both waits pump this thread's
 * messages between polls. Declare the install before its processes, so that they end first;
 * Windows will not delete an exe that is still running.
 */
#include "support/launcher_process_win.h"

#include <vector>

#include "base/text.h"
#include "shell/registry_win.h"
#include "shell/shell_entries.h"

namespace nimbril::testing {

PortableInstall::PortableInstall() {
  const std::wstring from = ThisProgramFolder();
  CopyFileW((from + L"nimbril.exe").c_str(), exe().c_str(), FALSE);
  CopyTree(from + L"Res", dir_.path() + L"Res");
  CopyTree(from + L"Lang", dir_.path() + L"Lang");
  CreateDirectoryW(data_root().c_str(), nullptr);
}

// dir_ is destroyed after this body, so its path is still there to compare with.
PortableInstall::~PortableInstall() {
  const UniqueRegKey run = CreateUserKey(kRunKey);
  if (!run) return;
  const std::optional<std::wstring> value = ReadStringValue(run.get(), kShellEntryName);
  if (!value) return;
  std::wstring_view line(*value);
  if (!line.empty() && line.front() == L'"') line.remove_prefix(1);
  const std::wstring& folder = dir_.path();
  // The folder ends in a backslash, so a value that points to another copy of the launcher does
  // not match and stays.
  if (line.size() >= folder.size() && EqualsNoCase(line.substr(0, folder.size()), folder)) {
    DeleteValue(run.get(), kShellEntryName);
  }
}

LauncherProcess::~LauncherProcess() {
  if (running()) {
    TerminateProcess(process_.get(), 1);
    // TerminateProcess only asks for the end; the files stay locked until the process is really
    // gone.
    WaitForSingleObject(process_.get(), 5000);
  }
}

bool LauncherProcess::Start(const std::wstring& exe, const std::wstring& arguments) {
  std::wstring cmd = L"\"" + exe + L"\"";
  if (!arguments.empty()) cmd += L" " + arguments;
  // CreateProcessW may write into the command line, so it gets a buffer of its own.
  std::vector<wchar_t> buf(cmd.begin(), cmd.end());
  buf.push_back(L'\0');
  const std::wstring dir = exe.substr(0, exe.find_last_of(L'\\') + 1);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), buf.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi)) {
    return false;
  }
  CloseHandle(pi.hThread);
  process_.reset(pi.hProcess);
  id_ = pi.dwProcessId;
  return true;
}

HWND LauncherProcess::WaitForWindow(std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  PumpUntil([&] {
    found = FindWindowOfProcess(L"TfrmVeltrane", id_);
    // A process that dies early ends the wait at once, with a null result.
    return found != nullptr || !running();
  }, timeout);
  return found;
}

bool LauncherProcess::WaitForExit(std::chrono::milliseconds timeout, DWORD* code) {
  if (!process_) return true;
  const bool ended = PumpUntil([&] { return !running(); }, timeout);
  if (ended && code) GetExitCodeProcess(process_.get(), code);
  return ended;
}

bool LauncherProcess::running() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace nimbril::testing
