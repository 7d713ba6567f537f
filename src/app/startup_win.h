#pragma once
#include <windows.h>

namespace nimbril {

// The whole life of the process: start-up, single instance, the launcher form and
// its message loop. Returns the exit code.
int RunNimbril(HINSTANCE instance);

}  // namespace nimbril
