#include "dialogs/item_settings_opener_win.h"

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "dialogs/item_settings_apply.h"
#include "dialogs/set_shortcut_form_win.h"
#include "items/icon_cache_win.h"

namespace nimbril::dialogs {
namespace {

// Lets what the closing dialog left in the queue run before the item changes.
void PumpPendingMessages() {
  MSG msg;
  for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

ItemSettingsOpener::ItemSettingsOpener(ItemList& items, ItemsStore& store, ItemSettingsView& view,
                                       ShortcutDialogFolders folders)
    : items_(items), store_(store), view_(view), folders_(std::move(folders)) {}

ItemSettingsOpener::~ItemSettingsOpener() = default;

TfrmSetShortcut* ItemSettingsOpener::Dialog() const {
  return dialog_ && dialog_->InModalLoop() ? dialog_.get() : nullptr;
}

void ItemSettingsOpener::OpenItemSettings(TscItemData& item) {
  if (TfrmSetShortcut* running = Dialog()) {
    SetForegroundWindow(running->hwnd());
    return;
  }
  dialog_.reset();  // one left from an earlier opening
  const std::uint64_t id = item.id;
  const bool folder_mode = item.isFolder;
  auto dialog = std::make_unique<TfrmSetShortcut>(folders_);
  if (!dialog->Create()) return;
  dialog->SetFolderMode(folder_mode, item.folderGUID);
  if (folder_mode) {
    dialog->SetNameText(item.text);
    dialog->SetParamText(item.arguments);
    dialog->IconPath = FolderIconPath(folders_.folder_icons, item.folderGUID);
  } else {
    dialog->SetPathText(item.path);
    dialog->SetNameText(item.text);
    dialog->SetParamText(item.arguments);
    dialog->IconPath = GuardCallback([&] { return ResolveItemIcon(item); }, std::wstring());
  }
  dialog->LoadPreview(dialog->IconPath);
  dialog->StayOnTop = !CurrentSettings().IsDeskMode;
  dialog_ = std::move(dialog);

  const ModalResult result = dialog_->ShowModal();
  PumpPendingMessages();
  // The command channel, the tray or a timer may have deleted or reloaded it meanwhile.
  TscItemData* again = dialog_ ? FindItemById(items_, id) : nullptr;
  if (result == ModalResult::Ok && again && again->ItemNode && again->isFolder == folder_mode) {
    GuardCallback([&] { ApplyOk(*again, *dialog_); });
  }
  // Any other ending leaves the folder's picture as it was: a chosen one only waited.
  dialog_.reset();
}

void ItemSettingsOpener::ApplyOk(TscItemData& item, TfrmSetShortcut& dialog) {
  ItemSettingsValues values;
  values.path = dialog.PathText();
  values.name = dialog.NameText();
  values.arguments = dialog.ParamText();
  values.icon_path = dialog.IconPath;
  values.icon_changed = dialog.IconChanged;
  ItemsDocument& document = store_.document();
  if (item.isFolder) {
    // A picture that could not be put in place is not the folder's own.
    if (values.icon_changed && !values.icon_path.empty() && !dialog.CommitFolderPicture()) {
      values.icon_changed = false;
    }
    const bool recompose = ApplyFolderSettings(document, item, values);
    GuardCallback([&] {
      view_.ShowCaption(item);
      view_.ShowItemIcon(item, FolderIconPath(folders_.folder_icons, item.folderGUID));
      if (recompose) view_.RefreshFolderIcon(item);
    });
  } else {
    if (!ApplyShortcutSettings(document, item, values, folders_.icons)) return;
    GuardCallback([&] {
      view_.ShowItemIcon(item, ResolveItemIcon(item));
      view_.ShowCaption(item);
    });
  }
  (void)store_.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
}

}  // namespace nimbril::dialogs
