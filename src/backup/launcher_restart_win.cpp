/*
 * Passes a restore's follow-up on to the program's shutdown and the view's reload.
 */
#include "backup/launcher_restart_win.h"

#include "activation/shutdown_win.h"
#include "view/launcher_view_win.h"

namespace nimbril {

void LauncherRestart::Restart() { ShutdownProgram(/*restart=*/true); }

void LauncherRestart::ReloadItems() { view_.LoadItems(); }

}  // namespace nimbril
