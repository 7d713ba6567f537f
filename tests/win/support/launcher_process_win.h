#pragma once
// A portable copy of nimbril.exe in a temporary folder (with AppData\, so all its
// data stays there) and the processes started from it.
#include <windows.h>

#include <chrono>
#include <string>

#include "support/test_support_win.h"

namespace nimbril::testing {

class PortableInstall {
 public:
  // Copies nimbril.exe, Res\ and Lang\ from beside the test program.
  PortableInstall();
  // Also removes the autostart value a launcher started from this copy registered.
  ~PortableInstall();
  PortableInstall(const PortableInstall&) = delete;
  PortableInstall& operator=(const PortableInstall&) = delete;
  const std::wstring& folder() const { return dir_.path(); }
  std::wstring exe() const { return dir_.path() + L"nimbril.exe"; }
  std::wstring data_root() const { return dir_.path() + L"AppData\\"; }
  std::wstring settings_file() const { return data_root() + L"Settings.ini"; }
  std::wstring items_file() const { return data_root() + L"Shortcuts\\items.xml"; }

 private:
  TempDir dir_;
};

class LauncherProcess {
 public:
  LauncherProcess() = default;
  ~LauncherProcess();  // terminates the process if it still runs
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  // Starts exe with the given command-line tail (already quoted as needed).
  bool Start(const std::wstring& exe, const std::wstring& arguments = L"");
  // Waits for the process's TfrmVeltrane window.
  HWND WaitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // True when the process ended in time; the exit code is then in *code.
  bool WaitForExit(std::chrono::milliseconds timeout, DWORD* code = nullptr);
  bool running() const;
  DWORD id() const { return id_; }
  HANDLE handle() const { return process_.get(); }

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

}  // namespace nimbril::testing
