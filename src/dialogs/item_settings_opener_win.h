#pragma once
// OpenItemSettings: runs the item settings dialog for an item, modally, and puts
// what the user confirmed with OK into the item, its picture and caption, and the
// items file. The item is looked up again by its id afterwards: one deleted or
// reloaded while the dialog ran gets nothing.
#include <memory>
#include <string>

#include "dialogs/shortcut_dialog_files_win.h"
#include "items/item_list.h"
#include "items/items_store.h"
#include "menus/item_settings_entry.h"

namespace nimbril::dialogs {

class TfrmSetShortcut;

// What the opener shows the result through.
class ItemSettingsView {
 public:
  virtual ~ItemSettingsView() = default;
  // The item's icon image shows the picture file (the fallback when it is missing).
  virtual void ShowItemIcon(const TscItemData& item, const std::wstring& file) = 0;
  // A folder's picture composed again from its children (or its own picture).
  virtual void RefreshFolderIcon(const TscItemData& folder) = 0;
  // The caption shows the item's text.
  virtual void ShowCaption(const TscItemData& item) = 0;
};

class ItemSettingsOpener final : public ItemSettingsEntry {
 public:
  ItemSettingsOpener(ItemList& items, ItemsStore& store, ItemSettingsView& view, ShortcutDialogFolders folders);
  ~ItemSettingsOpener() override;
  ItemSettingsOpener(const ItemSettingsOpener&) = delete;
  ItemSettingsOpener& operator=(const ItemSettingsOpener&) = delete;

  bool Available() const override { return true; }
  // While a dialog runs, a second call only brings it to the front.
  void OpenItemSettings(TscItemData& item) override;

  // The dialog while it runs, else null.
  TfrmSetShortcut* Dialog() const;

 private:
  void ApplyOk(TscItemData& item, TfrmSetShortcut& dialog);

  ItemList& items_;
  ItemsStore& store_;
  ItemSettingsView& view_;
  ShortcutDialogFolders folders_;
  std::unique_ptr<TfrmSetShortcut> dialog_;
};

}  // namespace nimbril::dialogs
