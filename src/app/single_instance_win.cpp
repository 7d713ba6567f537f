/*
 * Detects whether a launcher already runs and passes text to its window. A start that finds the
 * mutex name taken can forward its text, waiting a while for the window to appear. Both lookup
 * routes end in SendTextToWindow, which returns nothing, so callers cannot tell whether the text
 * arrived.
 */
#include "app/single_instance_win.h"

#include <vector>

#include "app/command_text.h"
#include "base/text.h"

namespace nimbril {
namespace {
// A hung launcher must not hang every further start with it.
constexpr UINT kSendTimeoutMs = 15000;
constexpr DWORD kWaitForWindowMs = 10000;
constexpr DWORD kWaitStepMs = 100;
}

InstanceMutex CreateInstanceMutex() {
  InstanceMutex m;
  m.handle.reset(CreateMutexW(nullptr, TRUE, kInstanceMutexName));
  // CreateMutexW succeeds for an existing name too; the last error tells the cases apart and must
  // be read before another system call changes it.
  m.already_existed = GetLastError() == ERROR_ALREADY_EXISTS;
  return m;
}

void SendTextToWindow(HWND window, std::wstring_view text) {
  if (!window) return;
  std::string bytes = EncodeCommandText(text);
  std::vector<char> buffer(bytes.begin(), bytes.end());
  buffer.push_back('\0');
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(buffer.size());
  data.lpData = buffer.data();
  DWORD_PTR result = 0;
  // WM_COPYDATA must be sent, not posted, because the buffer is valid only during the call.
  SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                      SMTO_BLOCK | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
}

void SendTextToWindowClass(std::wstring_view class_name, std::wstring_view text) {
  if (IsBlank(class_name)) return;
  const std::wstring name(class_name);
  SendTextToWindow(FindWindowW(name.c_str(), nullptr), text);
}

void ForwardToRunningInstance(std::wstring_view text) {
  // Started together with the first launcher (Send-To on several files): its window
  // may not be there yet.
  HWND window = FindWindowW(kLauncherClassName, nullptr);
  // Allows 10000 / 100 = 100 further lookups; if none succeeds, the null handle makes the send do
  // nothing.
  for (DWORD waited = 0; !window && waited < kWaitForWindowMs; waited += kWaitStepMs) {
    Sleep(kWaitStepMs);
    window = FindWindowW(kLauncherClassName, nullptr);
  }
  SendTextToWindow(window, text);
}

}  // namespace nimbril
