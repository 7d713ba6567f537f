#pragma once
#include <windows.h>

#include <string>

namespace nimbril {

// The first command-line argument, as UTF-16 (empty when there is none).
std::wstring FirstArgument(const wchar_t* command_line);
// The second argument; only a restart looks at it ("start" keeps the launcher hidden).
std::wstring SecondArgument(const wchar_t* command_line);

// The whole life of the process: start-up, single instance, the launcher form and
// its message loop. Returns the exit code.
int RunNimbril(HINSTANCE instance);

}  // namespace nimbril
