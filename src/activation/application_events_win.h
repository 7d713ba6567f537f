#pragma once
// ApplicationEvents1Message: keys and wheel turns aimed at the program's other windows
// (its dialogs) act on the launcher as its own table says, and still reach their
// window. The launcher window's own keys take their way through its window procedure
// (the focused text box first, then the table), so no key is judged twice.
#include <windows.h>

#include "toolkit/message_prefilter_win.h"

namespace nimbril {

class LauncherView;

class ApplicationEvents final : public MessagePreFilter {
 public:
  // Installs itself as the thread's filter for its lifetime.
  ApplicationEvents(HWND launcher_window, LauncherView& view);
  ~ApplicationEvents() override;
  ApplicationEvents(const ApplicationEvents&) = delete;
  ApplicationEvents& operator=(const ApplicationEvents&) = delete;

  void BeforeDispatch(const MSG& msg) noexcept override;

 private:
  HWND launcher_window_;
  LauncherView& view_;
};

}  // namespace nimbril
