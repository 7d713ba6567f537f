#pragma once
// The system actions items can start: the automation objects' methods, sleep, the
// monitor switch-off and emptying the recycle bin. Each fails quietly and says so.
#include <windows.h>

#include <string>

namespace nimbril {

// WScript.Shell's Run with the command line as its one argument. COM must be
// initialised on the calling thread.
[[nodiscard]] bool RunCommandLine(const std::wstring& command);

// A Shell.Application method without arguments ("ShutdownWindows", "ToggleDesktop").
[[nodiscard]] bool CallShellApplication(const wchar_t* method);

// Suspends the machine (never hibernates), with the shut-down privilege enabled.
[[nodiscard]] bool SuspendMachine();

// Asks every top-level window to put the monitor into low power, then off
// (SC_MONITORPOWER 1, then 2). `target` is HWND_BROADCAST but for tests.
[[nodiscard]] bool MonitorOff(HWND target = HWND_BROADCAST);

// Empties the recycle bins of all drives after the shell's own question, without
// progress or sound. The question stays above a top-most launcher.
[[nodiscard]] bool EmptyRecycleBin();

}  // namespace nimbril
