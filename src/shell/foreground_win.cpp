/*
 * Brings a window to the front by briefly joining the foreground thread's input to the window's
 * own, because Windows restricts who may take the foreground. Success is judged by which window is
 * in front afterwards.
 */
#include "shell/foreground_win.h"

namespace nimbril {
namespace {

// Joins one thread's input to another's and detaches again on scope exit.
class AttachedInput {
 public:
  // A thread cannot be attached to itself, so equal ids are skipped, and the destructor detaches
  // only what was joined.
  AttachedInput(DWORD from, DWORD to) noexcept
      : from_(from), to_(to), attached_(from != to && AttachThreadInput(from, to, TRUE)) {}
  ~AttachedInput() {
    if (attached_) AttachThreadInput(from_, to_, FALSE);
  }
  AttachedInput(const AttachedInput&) = delete;
  AttachedInput& operator=(const AttachedInput&) = delete;

 private:
  DWORD from_;
  DWORD to_;
  bool attached_;
};

}  // namespace

bool ForceForeground(HWND window) {
  if (!window || !IsWindow(window)) return false;
  if (GetForegroundWindow() == window) return true;
  const DWORD window_thread = GetWindowThreadProcessId(window, nullptr);
  HWND foreground = GetForegroundWindow();
  // With no foreground window both ids are the same, so nothing is attached.
  const DWORD foreground_thread =
      foreground ? GetWindowThreadProcessId(foreground, nullptr) : window_thread;
  {
    const AttachedInput attach(foreground_thread, window_thread);
    BringWindowToTop(window);
    SetForegroundWindow(window);
  }
  return GetForegroundWindow() == window;
}

}  // namespace nimbril
