#pragma once

namespace nimbril {

// The one way out of the program: saves what must be saved, starts a new process
// with "needrestart" when restarting, and ends this process at once.
[[noreturn]] void ShutdownProgram(bool restart);

}  // namespace nimbril
