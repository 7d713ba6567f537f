#include "launcher_e2e_fixture_win.h"

#include <chrono>

namespace nimbril::testing {

using namespace std::chrono_literals;

std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

std::string Narrow(const std::wstring& ascii) {
  std::string out;
  for (wchar_t c : ascii) out.push_back(static_cast<char>(c));
  return out;
}

LauncherEndToEnd::LauncherEndToEnd() {
  CreateDirectoryW((install_.data_root() + L"Shortcuts").c_str(), nullptr);
  // No update check: these tests never talk to a network (the update tests bring
  // their own server). A test that writes its own settings replaces this.
  WriteBytes(install_.settings_file(), "\xFF\xFE" + Utf16Le("[Root]\r\nAutoCheckNewVersion=0\r\n"));
}

void LauncherEndToEnd::TearDown() {
  if (window_) SendCopyData(window_, "exit");
  launcher_.WaitForExit(10s);
}

void LauncherEndToEnd::StartShown() {
  ASSERT_TRUE(launcher_.Start(install_.exe()));
  window_ = launcher_.WaitForWindow();
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
}

}  // namespace nimbril::testing
