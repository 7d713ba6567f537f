#include "activation/shutdown_win.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/paths.h"
#include "app/settings.h"
#include "base/callback_guard.h"
#include "base/module_path_win.h"
#include "view/launcher_form_win.h"

namespace nimbril {
namespace {

void ProcessPendingMessages() {
  MSG msg;
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void StartReplacement(HWND owner, bool was_showing) {
  std::wstring parameters = L"\"needrestart\"";
  if (!was_showing) parameters += L" start";
  const std::wstring file = ModuleFilePath();
  ShellExecuteW(owner, L"open", file.c_str(), parameters.c_str(), Paths().ProgramFolder.c_str(), SW_SHOW);
}

}  // namespace

void ShutdownProgram(bool restart) {
  static bool running = false;  // runs once; a nested call just ends the process
  if (!running) {
    running = true;
    TfrmVeltrane* form = LauncherForm();
    // Before anything slow: no gesture, hook or hotkey may act on a launcher on its way out.
    if (form && form->Activation()) form->Activation()->Stop();
    const bool was_showing = form && form->showing();
    if (form && form->View()) form->View()->SetClosing();  // icon loops stop, nothing waits for them
    GuardCallback([] { ProcessPendingMessages(); });
    // A failed save must not stop the exit.
    GuardCallback([] { (void)FlushSettings(); });
    // A change whose earlier save failed gets its last chance here.
    GuardCallback([&] {
      if (ItemsStore* store = form && form->View() ? form->View()->Store() : nullptr) {
        (void)store->SaveItemsIfModified();
      }
    });
    GuardCallback([&] {
      if (form) form->FinishUsageWrites();
    });
    if (restart) GuardCallback([&] { StartReplacement(form ? form->hwnd() : nullptr, was_showing); });
  }
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
}

}  // namespace nimbril
