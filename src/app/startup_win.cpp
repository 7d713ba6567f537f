#include "app/startup_win.h"

#include <ole2.h>

#include "app/app_title.h"
#include "app/command_line.h"
#include "app/language.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/single_instance_win.h"
#include "base/callback_guard.h"
#include "toolkit/dialog_messages_win.h"
#include "toolkit/message_prefilter_win.h"
#include "items/stock_icons_win.h"
#include "view/launcher_form_win.h"

namespace nimbril {
namespace {

// DLLs only from the system folder, never from the current or the program's folder.
void RestrictDllSearch() {
  using SetDirsFn = BOOL(WINAPI*)(DWORD);
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    if (auto fn = reinterpret_cast<SetDirsFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))) {
      fn(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
  }
  SetDllDirectoryW(L"");
}

// Module initialisation: folders, settings and the language, before anything else.
void InitModules() {
  InitDataFolders();
  InitLanguage();  // reads LangName from the settings and takes the table's name
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    RunMessagePreFilter(msg);
    if (RouteToModelessDialog(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int RunNimbril(HINSTANCE instance) {
  RestrictDllSearch();
  InitModules();

  InstanceMutex mutex = CreateInstanceMutex();
  const wchar_t* command_line = GetCommandLineW();
  const std::wstring first = CommandLineArgument(command_line ? command_line : L"", 1);

  return GuardCallback(
      [&]() -> int {
        // A restart stays hidden when its launcher was, whether or not the old process
        // still held the mutex when this one asked.
        const bool start_hidden =
            first == L"start" ||
            (first == L"needrestart" && CommandLineArgument(command_line ? command_line : L"", 2) == L"start");
        if (mutex.already_existed) {
          // A restart started by the closing launcher runs; every other start hands
          // its argument over and ends without a window.
          if (first != L"needrestart") {
            ForwardToRunningInstance(first);
            ReleaseMutex(mutex.handle.get());
            return 0;
          }
        }
        // The main thread is a single-threaded apartment for the whole run: the shell's
        // image lists and drag and drop need it.
        OleInitialize(nullptr);
        GuardCallback([] { InstallStockIcons(); });
        static TfrmVeltrane form;
        if (!form.Create(instance)) return 1;
        // A first start with a path (Send-To with no launcher running) adds it.
        if (!mutex.already_existed) form.ReceiveOwnArgument(first);
        if (!start_hidden) form.FormShow();
        return RunMessageLoop();
      },
      0);
}

}  // namespace nimbril
