// record_start.exe: writes "<own path>.txt" (UTF-8) with one "name=value" line each:
// started (the performance counter when it began, the same clock in every process),
// cmdline, cwd, argc, then arg1, arg2, ... as CommandLineToArgvW splits them.
// A file "<own path>.wait" makes it stay alive until that file is gone, so that a
// test can see it running.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "base/file_io.h"
#include "base/text.h"

namespace {

std::wstring OwnPath() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

std::wstring CurrentFolder() {
  std::wstring folder(32768, L'\0');
  const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  folder.resize(n < folder.size() ? n : 0);
  return folder;
}

}  // namespace

int wmain() {
  LARGE_INTEGER started{};
  QueryPerformanceCounter(&started);
  const std::wstring own = OwnPath();
  std::wstring record = L"started=" + std::to_wstring(started.QuadPart) + L"\n";
  record += L"cmdline=" + std::wstring(GetCommandLineW()) + L"\n";
  record += L"cwd=" + CurrentFolder() + L"\n";
  int argc = 0;
  struct LocalFreer {
    void operator()(LPWSTR* p) const { LocalFree(p); }
  };
  const std::unique_ptr<LPWSTR, LocalFreer> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
  if (!argv) argc = 0;
  record += L"argc=" + std::to_wstring(argc) + L"\n";
  for (int i = 1; i < argc; ++i) record += L"arg" + std::to_wstring(i) + L"=" + argv.get()[i] + L"\n";
  if (!nimbril::WriteFileAtomic(own + L".txt", nimbril::WideToUtf8(record))) return 1;
  while (nimbril::FileExists(own + L".wait")) Sleep(50);
  return 0;
}
