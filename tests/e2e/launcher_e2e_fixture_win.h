#pragma once
// What the end-to-end tests share: a portable launcher copy with its Shortcuts
// folder, the launcher process told to exit at the end, and small text helpers.
#include <gtest/gtest.h>

#include <string>

#include "support/launcher_process_win.h"

namespace nimbril::testing {

// The bytes of ASCII text as UTF-16LE, the encoding of the launcher's Settings.ini.
std::string Utf16Le(const std::string& ascii);
// The temporary folders are plain ASCII.
std::string Narrow(const std::wstring& ascii);

class LauncherEndToEnd : public ::testing::Test {
 protected:
  LauncherEndToEnd();
  void TearDown() override;

  // Starts the launcher without arguments and waits until its window shows.
  void StartShown();
  // Where the launcher caches the icons it extracted.
  std::wstring Icons() const { return install_.data_root() + L"Shortcuts\\Icons\\"; }

  PortableInstall install_;
  LauncherProcess launcher_;
  HWND window_ = nullptr;
};

}  // namespace nimbril::testing
