#pragma once

namespace nimbril {

// The one way out of the program: saves what must be saved, starts a new process
// with "needrestart" when restarting, and ends this process at once. Returns only
// when a restart was asked for and the new process could not start: the running
// launcher then carries on, since otherwise none would be left.
void ShutdownProgram(bool restart);

}  // namespace nimbril
