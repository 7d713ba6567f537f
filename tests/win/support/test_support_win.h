#pragma once
// Helpers shared by the Windows test programs and the end-to-end driver.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "base/handles_win.h"

namespace nimbril::testing {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // With a trailing backslash.
  const std::wstring& path() const { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + std::wstring(name); }

 private:
  std::wstring path_;
};

void RemoveTree(const std::wstring& folder);
bool CopyTree(const std::wstring& from, const std::wstring& to);
bool WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);

// The folder of the running test program, with a trailing backslash.
std::wstring ThisProgramFolder();

// Runs queued messages until the condition holds or the time is up; returns the
// condition's last answer. Blocks on the queue instead of spinning.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
void PumpFor(std::chrono::milliseconds duration);

// The visible-or-not top-level window of the class that belongs to the process.
HWND FindWindowOfProcess(const wchar_t* class_name, DWORD process_id);

// A window's centre in screen coordinates.
POINT CentreOf(HWND window);
// True while a pop-up menu (class "#32768") shows.
bool PopupMenuShows();

// The texts of a window's static controls, one a line (a message box's message among them).
std::wstring StaticTexts(HWND window);

// Sends the text as WM_COPYDATA the way a second start does (bytes plus a zero).
LRESULT SendCopyData(HWND target, std::string_view bytes, bool add_terminator = true,
                     DWORD timeout_ms = 5000);

}  // namespace nimbril::testing
