/*
 * Process entry point: the exit code is whatever RunNimbril returns.
 */
#include <windows.h>

#include "app/startup_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return nimbril::RunNimbril(instance); }
