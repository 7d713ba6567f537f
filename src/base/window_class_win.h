#pragma once
// Registering the program's window classes in one place, so that every class gets
// the same checks: a class already registered (by an earlier window of the same
// kind) is fine, any other failure is reported.
#include <windows.h>

namespace nimbril {

struct WindowClassSpec {
  const wchar_t* name = nullptr;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  bool arrow_cursor = false;  // message-only windows need no cursor
  HINSTANCE instance = nullptr;  // the module that creates the windows; null: this program
};

// Registers the class. True when the class exists afterwards, whether this call
// or an earlier one registered it.
[[nodiscard]] bool RegisterWindowClass(const WindowClassSpec& window_class) noexcept;

}  // namespace nimbril
