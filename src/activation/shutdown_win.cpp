#include "activation/shutdown_win.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/paths.h"
#include "app/settings.h"
#include "app/settings_values.h"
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

// True when the new process started.
bool StartReplacement(HWND owner, bool was_showing) {
  std::wstring parameters = L"\"needrestart\"";
  if (!was_showing) parameters += L" start";
  const std::wstring file = ModuleFilePath();
  const HINSTANCE started =
      ShellExecuteW(owner, L"open", file.c_str(), parameters.c_str(), Paths().ProgramFolder.c_str(), SW_SHOW);
  return reinterpret_cast<INT_PTR>(started) > 32;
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
    // A restart that fails leaves this launcher running, so its icon loops go on until
    // the new process is there.
    if (!restart && form && form->View()) form->View()->SetClosing();  // nothing waits for the loops
    GuardCallback([&] {
      if (form && form->Tray()) form->Tray()->Icon().Hide();
    });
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
    GuardCallback([&] {
      if (form && CurrentSettings().EnabledAutoBackupWhenExists) form->ExitBackupStep().BackupOnExit();
    });
    GuardCallback([&] {
      if (form) form->DragWindow().FreeDragWindow();
    });
    if (restart) {
      const bool started =
          GuardCallback([&] { return StartReplacement(form ? form->hwnd() : nullptr, was_showing); }, false);
      if (!started) {
        running = false;
        GuardCallback([&] {
          if (form && form->Tray()) form->Tray()->Icon().ShowTrayIcon();
          if (form && form->Activation()) form->Activation()->ApplyActivationSettings();
        });
        return;
      }
    }
  }
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
}

}  // namespace nimbril
