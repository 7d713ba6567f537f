#pragma once
// One launcher per logon: the named mutex, and handing a further start's argument to
// the running launcher window.
#include <windows.h>

#include <string>
#include <string_view>

#include "base/handles_win.h"

namespace nimbril {

inline constexpr wchar_t kInstanceMutexName[] = L"Nimbril";
inline constexpr wchar_t kLauncherClassName[] = L"TfrmVeltrane";

struct InstanceMutex {
  UniqueHandle handle;        // kept open for the life of the process
  bool already_existed = false;
};
// Creates the mutex with initial ownership requested, as a start must.
InstanceMutex CreateInstanceMutex();

// Sends the text as WM_COPYDATA to the top-level window of the class (any title).
// Does nothing for a blank class name or when no such window exists.
void SendTextToWindowClass(std::wstring_view class_name, std::wstring_view text);
// The same send to a known window; nothing for a null handle.
void SendTextToWindow(HWND window, std::wstring_view text);
void ForwardToRunningInstance(std::wstring_view text);

}  // namespace nimbril
