#pragma once
// The low-level keyboard and mouse hooks, on a thread of their own so that no key of
// the system ever waits for the launcher's window thread. The hook only posts the
// changes of the watched keys and buttons to a window; it never swallows input.
#include <windows.h>

#include "base/handles_win.h"

namespace nimbril {

class InputHookThread {
 public:
  // How long stopping waits for the thread before giving up on it.
  static constexpr DWORD kStopWaitMs = 1000;

  // Events arrive as `message` posted to `target`, wParam the packed InputEvent.
  InputHookThread(HWND target, UINT message) : target_(target), message_(message) {}
  ~InputHookThread() { Stop(); }
  InputHookThread(const InputHookThread&) = delete;
  InputHookThread& operator=(const InputHookThread&) = delete;

  // (Re)starts the thread with the hooks asked for; false when the thread or a hook
  // could not be installed (nothing runs then).
  [[nodiscard]] bool Start(bool keyboard, bool mouse);
  // Unhooks and ends the thread, waiting a bounded time.
  void Stop() noexcept;
  // Installs the same hooks again: the system drops a hook that overran its time
  // limit without telling anyone.
  void Reinstall() noexcept;

  bool Running() const { return thread_.get() != nullptr; }
  bool Keyboard() const { return Running() && keyboard_; }
  bool Mouse() const { return Running() && mouse_; }

  // For tests: the thread removes its hooks and says nothing, as the system would.
  void DropHooksSilently() noexcept;

 private:
  HWND target_;
  UINT message_;
  UniqueHandle thread_;
  DWORD thread_id_ = 0;
  bool keyboard_ = false;
  bool mouse_ = false;
};

}  // namespace nimbril
