#pragma once
// ApplicationEvents1Message: keys and wheel turns aimed at the program's other windows
// (its dialogs) act on the launcher as its own table says, and still reach their
// window. The launcher window's own keys take their way through its window procedure
// (the focused text box first, then the table), so no key is judged twice.
#include <windows.h>

#include "toolkit/message_prefilter_win.h"

namespace nimbril {

class LauncherKeys;

// Where the launcher's keyboard and wheel table is: the launcher view has it while
// its scene exists, and none before or after.
class KeyTableSource {
 public:
  virtual ~KeyTableSource() = default;
  virtual LauncherKeys* Keys() = 0;

 protected:
  KeyTableSource() = default;
  KeyTableSource(const KeyTableSource&) = default;
  KeyTableSource& operator=(const KeyTableSource&) = default;
};

class ApplicationEvents final : public MessagePreFilter {
 public:
  // Installs itself as the thread's filter for its lifetime, then gives the place back.
  ApplicationEvents(HWND launcher_window, KeyTableSource& table);
  ~ApplicationEvents() override;
  ApplicationEvents(const ApplicationEvents&) = delete;
  ApplicationEvents& operator=(const ApplicationEvents&) = delete;

  void BeforeDispatch(const MSG& msg) noexcept override;

 private:
  HWND launcher_window_;
  KeyTableSource& table_;
  MessagePreFilter* previous_;
};

}  // namespace nimbril
