#include "view/unread_files_win.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/language.h"
#include "app/message_box.h"
#include "app/paths.h"
#include "app/settings.h"
#include "base/callback_guard.h"
#include "view/launcher_view_win.h"

namespace nimbril {
namespace {

constexpr wchar_t kItemsUnreadText[] =
    L"Your icon arrangement could not be read. Changes to it are not being saved until the file can be read again.";
constexpr wchar_t kSettingsUnreadText[] =
    L"Your settings could not be read. Changes to them are not being saved until the file can be read again.";

struct ToldOnce {
  bool items = false;
  bool settings = false;
};

ToldOnce& Told() {
  static ToldOnce told;
  return told;
}

std::vector<std::wstring>& PendingTexts() {
  static std::vector<std::wstring> texts;
  return texts;
}

void CALLBACK TellPending(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
  KillTimer(nullptr, timer);
  GuardCallback([] {
    std::vector<std::wstring> texts;
    texts.swap(PendingTexts());
    for (const std::wstring& text : texts) (void)ShowMessageBox(text, kMessageError);
  });
}

// Told once the show has run its course, so that the launcher (and a second start
// that asked for it) never waits on the box.
void TellUnread(const wchar_t* text, const std::wstring& file) {
  PendingTexts().push_back(Translate(text) + L"\r\n\r\n" + file);
  if (PendingTexts().size() == 1 && SetTimer(nullptr, 0, 0, &TellPending) == 0) TellPending(nullptr, 0, 0, 0);
}

void RetrySettings() {
  if (!SettingsFileUnread() || RetryUnreadSettings()) return;
  if (Told().settings) return;
  Told().settings = true;
  TellUnread(kSettingsUnreadText, Paths().SettingsFile);
}

void RetryItems(LauncherView& view) {
  ItemsStore* store = view.Store();
  if (!store || !store->saving_blocked()) return;
  if (store->UnreadFileCanBeReadNow()) {
    view.LoadItems();
    if (!store->saving_blocked()) return;
  }
  if (Told().items) return;
  Told().items = true;
  TellUnread(kItemsUnreadText, store->items_file());
}

}  // namespace

void RetryUnreadFiles(LauncherView& view) noexcept {
  GuardCallback([] { RetrySettings(); });
  GuardCallback([&] { RetryItems(view); });
}

}  // namespace nimbril
